#pragma once
// A directional light's shadow map split into up to four cascades: slices
// of the camera's view range, each with its own orthographic light
// projection fitted to its slice (close fit: the slice clipped to the
// receivers; stable fit: a sphere around the slice, moved in whole texels so
// the map does not shimmer), and the fade of shadows towards the shadow
// distance. Main thread.

#include "Runtime/camera/shadows/ShadowCullData.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector4f.h"

class Camera;

struct ShadowCascadeInfo
{
    bool enabled = false;
    /// Light-to-world frame: axes right, up, forward of the light; origin.
    Matrix4x4f lightMatrix = Matrix4x4f::identity;
    /// Inverse of the frame with its forward axis negated.
    Matrix4x4f viewMatrix = Matrix4x4f::identity;
    Matrix4x4f projMatrix = Matrix4x4f::identity;
    /// Scale-and-bias x projection x view, before the atlas tile.
    Matrix4x4f shadowMatrix = Matrix4x4f::identity;
    Vector3f outerSphereCenter = Vector3f(0, 0, 0);
    float outerSphereRadius = -1e9f;
    /// The cascade's view-space depth range.
    float minViewDistance = 0.0f;
    float maxViewDistance = 0.0f;
    /// 0.1 and 2.2 times the half depth of the fitted boxes.
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
};

/// count + 1 distances and fractions (count 1, 2 or 4; other counts take
/// the one-cascade split).
void CalculateCascadeSplits(float nearClip, float farClip, int count, float* outDistances, float* outFractions);
/// 0.4 x clamp(1 - field of view / 180, 0, 1).
float GetShadowSphereOffsetFactor(const Camera& camera);
/// Stable fit only (else false, outputs untouched): a sphere along the view
/// that holds the shadow distance's part of the view.
bool ComputeShadowFadeSphere(Camera& camera, Vector3f& outCenter, float& inOutRadius);
/// The receivers' fade vector (1 - strength, far / distance, and the
/// linear fade over the last 20% of the shadow distance) and the fade
/// centre with its type (1 sphere, 0 plane).
void CalculateShadowFadeParams(Camera& camera, float strength, Vector4f& outFade, Vector4f& outCenterAndType);
/// The camera's own perspective or orthographic projection for other planes.
Matrix4x4f ImplicitCameraProjection(const Camera& camera, float nearClip, float farClip);

/// Maps -1..1 to 0..1 in x, y and z.
const Matrix4x4f& ShadowScaleBiasMatrix();

/// Fits the cull data's cascadeCount cascades of a directional light whose
/// light-to-world frame (no scale) is lightFrame; tileWidth and tileHeight
/// are one cascade's texels. Writes the split spheres of stable fit into
/// the cull data.
void CalculateShadowCascades(ShadowCullData& cullData, const Matrix4x4f& lightFrame, const MinMaxAABB& casterBounds,
                             const MinMaxAABB& receiverBounds, int tileWidth, int tileHeight,
                             ShadowCascadeInfo outCascades[kMaxShadowCascades]);

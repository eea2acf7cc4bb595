#pragma once
// What one camera's cull leaves for its shadow maps: the camera's culling
// matrices and planes cut at the shadow distance, its layer distances, the
// fade sphere of stable fit, and the cascade splits the shadow pass writes.
// IsInShadowRange answers whether a receiver's box lies where shadows show.
// Filled once per camera render on the main thread.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Plane.h"
#include "Runtime/core/math/Vector3f.h"

class Camera;
class Shader;
struct SceneCullingParameters;

enum
{
    kMaxShadowCascades = 4,
};

struct ShadowCullData
{
    Camera* camera = nullptr;
    Matrix4x4f cullingClipToWorld = Matrix4x4f::identity;
    /// The camera's world-to-clip, or for a projection that does not end at
    /// a regular frustum the implicit one for its near and far.
    Matrix4x4f cullingWorldToClip = Matrix4x4f::identity;
    Matrix4x4f cameraWorldToClip = Matrix4x4f::identity;
    Vector3f eyePosition = Vector3f(0, 0, 0);
    Vector3f viewDirection = Vector3f(0, 0, -1);
    /// Pixels.
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    /// dot(view direction, camera position).
    float planeBaseDistance = 0.0f;
    /// Left, right, bottom, top, near, far; far at the far clip plane.
    Plane cameraCullPlanes[6];
    /// The same with far at the shadow distance.
    Plane shadowCullPlanes[6];
    Vector3f shadowFadeCenter = Vector3f(0, 0, 0);
    float shadowFadeRadius = 1e15f;
    float shadowFadeRadiusSqr = 1e15f * 1e15f;
    bool useSphereFade = false;
    /// min(quality shadow distance, far clip plane).
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float farPlaneScale = 0.0f;
    const SceneCullingParameters* sceneCullParameters = nullptr;
    /// Lightmapped renderers cast no realtime shadows (the forward path
    /// without dual lightmaps: their shadows are in the lightmaps).
    bool excludeLightmappedCasters = false;
    Shader* replacementShader = nullptr;
    int replacementTag = 0;
    bool hasReplacementTag = false;

    // Written by the shadow pass of each light.
    int cascadeCount = 1;
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitPercentages[kMaxShadowCascades + 1] = {};
    /// Centre and squared radius.
    Vector3f splitSphereCenters[kMaxShadowCascades] = {};
    float splitSphereRadiiSqr[kMaxShadowCascades] = {};
    int shadowMapShift = 0;
};

/// The camera's data for its shadow maps; the culling parameters must stay
/// alive as long as data is used.
void SetupShadowCullData(Camera& camera, const Vector3f& eyePosition, Shader* replacementShader,
                         int replacementTag, bool hasReplacementTag, const SceneCullingParameters* parameters,
                         ShadowCullData& data);
/// The box can receive shadows: inside the fade sphere (stable fit), else
/// in front of the shadow distance's plane.
bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds);

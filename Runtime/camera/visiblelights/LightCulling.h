#pragma once
// Which lights one camera can see, and which of them can touch each visible
// renderer. CullLights walks the light manager's list and fills the
// camera's VisibleLightList (ordered by kind: see VisibleLight.h) with each
// light's world bounds, screen rectangle, near and far plane flags, shadow
// reach and, for lights just outside the view, a fade. CullObjectLights then
// lists, per renderer, the visible lights that may light it. Main thread.

#include "Runtime/camera/visiblelights/VisibleLight.h"
#include "Runtime/core/geometry/Sphere.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Plane.h"

#include <vector>

class Camera;
class Light;
class OcclusionCullingKit;
struct CullingOutput;
struct SceneCullingParameters;

/// What light culling needs of the camera and of its shadow culling data.
struct LightCullingView
{
    Matrix4x4f worldToClip = Matrix4x4f::identity;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    /// Unit view direction.
    Vector3f forward = Vector3f(0.0f, 0.0f, 1.0f);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    UInt32 cullingMask = 0xFFFFFFFF;
    float shadowDistance = 0.0f;
    bool useShadowFadeSphere = false;
    Vector3f shadowFadeSphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    float shadowFadeSphereRadius = 0.0f;
    /// The shadow receiver range test for a light's world bounds; null
    /// accepts every box.
    bool (*isInShadowRange)(const void* context, const AABB& bounds) = nullptr;
    const void* shadowRangeContext = nullptr;
};

/// The camera's side of the view; shadowDistance is cut to the far clip distance.
LightCullingView MakeLightCullingView(Camera& camera, float shadowDistance);

/// A cull's light step over its parameters and visible renderers: the
/// visible lights; with perObjectLights, each renderer's lights (its
/// offsets one past the renderer count); with shadows, the shadow light
/// indices over the directional and on-screen lights, each such light
/// pointing at its entry.
void CullLightsForOutput(const LightCullingView& view, bool perObjectLights, bool dualLightmaps, bool shadows,
                         CullingOutput& output);

/// Fills lights (replacing what it held) from the light manager's list.
/// With occlusion in the parameters, in-view spot and point lights must also
/// pass the kit's box test; kit may be null only without occlusion.
void CullLights(const SceneCullingParameters& parameters, const LightCullingView& view, OcclusionCullingKit* kit,
                VisibleLightList& lights);
/// The same over a given list of lights, in that order.
void CullLightList(Light* const* candidates, int candidateCount, const SceneCullingParameters& parameters,
                   const LightCullingView& view, OcclusionCullingKit* kit, VisibleLightList& lights);

/// A spot or point light's volume clipped by the near plane and projected:
/// the rectangle in viewport units 0..1. False when nothing is left in both
/// axes. lightToWorld: the light's transform without scale.
bool CalculateLightScreenRect(const Light& light, const Matrix4x4f& lightToWorld, const LightCullingView& view,
                              Rectf& outRect);
/// The same from the volume's numbers: type 0 spot or 2 point, its range and,
/// for a spot, the cotangent of half its angle.
bool CalculateLightVolumeScreenRect(int type, float range, float spotCotangent, const Matrix4x4f& lightToWorld,
                                    const LightCullingView& view, Rectf& outRect);
/// The apex, then the four far corners of a spot light's pyramid.
void GetSpotLightPyramid(const Matrix4x4f& lightToWorld, float range, float spotCotangent, Vector3f outPoints[5]);

/// Appends a spot or point light's record.
void FillVisibleLight(VisibleLightList& lights, Light& light, const Sphere& sphere, const Rectf& rect, bool onScreen,
                      float fade, const LightCullingView& view);
void FillVisibleDirectionalLight(VisibleLightList& lights, Light& light);

/// What CullObjectLights needs of one renderer.
struct ObjectLightsQuery
{
    AABB worldBounds = AABB::zero;
    AABB localBounds = AABB::zero;
    Matrix4x4f worldMatrix = Matrix4x4f::identity;
    /// 1 / the uniform scale taken out of worldMatrix.
    float invScale = 1.0f;
    /// A SceneRendererType value.
    int rendererType = 0;
    /// 1 << the renderer's layer.
    UInt32 layerBit = 1;
    /// Lightmapped, or lit by the light probes.
    bool bakedLit = false;
    /// The lightmaps mode is dual.
    bool dualLightmaps = false;
};

/// Appends the indices into lights.lights of the lights that may light the renderer.
void CullObjectLights(const VisibleLightList& lights, const ObjectLightsQuery& object, std::vector<int>& outIndices);
/// True when the light surely misses the renderer.
bool SpotLightMissesObject(const VisibleLight& light, const ObjectLightsQuery& object);
bool PointLightMissesObject(const VisibleLight& light, const ObjectLightsQuery& object);

/*
 * Prepares what the shadow code needs to know about a camera and answers range queries against it.
 * SetupShadowCullData rebuilds the whole structure from the camera: first the culling matrix, then
 * the planes extracted from it, then the fade sphere. IsInShadowRange later reads only the fade
 * sphere or the shadow far plane, so it needs a structure that has been set up.
 */
#include "Runtime/camera/shadows/ShadowCullData.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/shadows/ShadowCascades.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/geometry/Sphere.h"

#include <algorithm>

namespace
{
// A custom projection whose far corners do not lie on the rays through the
// near ones culls with the implicit frustum instead.
bool IsRegularFrustum(const Matrix4x4f& clipToWorld, const Vector3f& eye, float nearClip, float farClip)
{
    Vector3f corners[8];
    FrustumCornersFromMatrix(clipToWorld, corners);
    for (int i = 0; i < 4; ++i)
    {
        // Corners 0 to 3 are near and 4 to 7 the matching far ones. With near 0.3 and far 30 each
        // far corner should lie 100 times as far from the eye as its near one. The squared
        // tolerance of 0.01 allows a miss of 10% of the far corner's distance.
        const Vector3f predicted = eye + (corners[i] - eye) * (farClip / nearClip);
        if (SqrMagnitude(corners[i + 4] - predicted) > 0.01f * SqrMagnitude(corners[i + 4] - eye))
            return false;
    }
    return true;
}
} // namespace

void SetupShadowCullData(Camera& camera, const Vector3f& eyePosition, Shader* replacementShader,
                         int replacementTag, bool hasReplacementTag, const SceneCullingParameters* parameters,
                         ShadowCullData& data)
{
    // Starting from defaults drops the cascade splits and spheres of an earlier use.
    data = ShadowCullData();
    const Rectf viewport = camera.GetScreenViewportRect(false);
    data.camera = &camera;
    data.eyePosition = eyePosition;
    data.shadowDistance = std::min(QualityShadowDistance(), camera.GetFar());
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The camera looks down its negative z axis, hence the sign.
    data.viewDirection = NormalizeSafe(-cameraToWorld.GetAxisZ(), Vector3f(0.0f, 0.0f, -1.0f));
    data.projectionNear = camera.GetProjectionNear();
    data.projectionFar = camera.GetProjectionFar();
    data.farPlaneScale = data.projectionFar > 0.0f ? data.shadowDistance / data.projectionFar : 0.0f;
    data.viewportWidth = viewport.width;
    data.viewportHeight = viewport.height;
    data.cameraWorldToClip = camera.GetWorldToClipMatrix();
    data.cullingWorldToClip = data.cameraWorldToClip;
    InvertMatrix4x4ByElimination(data.cullingWorldToClip, data.cullingClipToWorld);

    const Vector3f position = cameraToWorld.GetPosition();
    // Orthographic edges are parallel and do not meet at the eye, so the corner test would not fit
    // them.
    if (!camera.GetOrthographic() &&
        !IsRegularFrustum(data.cullingClipToWorld, position, data.projectionNear, data.projectionFar))
    {
        data.cullingWorldToClip =
            ImplicitCameraProjection(camera, data.projectionNear, data.projectionFar) * camera.GetWorldToCameraMatrix();
        InvertMatrix4x4ByElimination(data.cullingWorldToClip, data.cullingClipToWorld);
    }

    ExtractProjectionPlanes(data.cullingWorldToClip, data.shadowCullPlanes);
    const Vector3f& v = data.viewDirection;
    data.planeBaseDistance = Dot(v, position);
    // Near and far are replaced by planes square to the view direction, facing inwards. Looking
    // along -z from z = 10, with near 0.3 and shadow distance 50, the base distance is -10 and the
    // planes lie at z = 9.7 and z = -40.
    data.shadowCullPlanes[4] = Plane(v, -data.planeBaseDistance - camera.GetNear());
    data.shadowCullPlanes[5] = Plane(-v, data.planeBaseDistance + data.shadowDistance);
    std::copy(data.shadowCullPlanes, data.shadowCullPlanes + 6, data.cameraCullPlanes);
    // The two plane sets differ only in this distance, so the copy must come after planes 4 and 5
    // are set.
    data.cameraCullPlanes[5].distance = data.planeBaseDistance + camera.GetFar();

    data.useSphereFade = ComputeShadowFadeSphere(camera, data.shadowFadeCenter, data.shadowFadeRadius);
    data.shadowFadeRadiusSqr = data.shadowFadeRadius * data.shadowFadeRadius;

    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + 32, data.layerCullDistances);
    data.layerCullSpherical = camera.GetLayerCullSpherical();
    data.replacementShader = replacementShader;
    data.replacementTag = replacementTag;
    data.hasReplacementTag = hasReplacementTag;
    data.sceneCullParameters = parameters;
}

bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds)
{
    if (data.useSphereFade)
    {
        // A centre inside the sphere settles the answer without the costlier box test.
        if (SqrMagnitude(bounds.GetCenter() - data.shadowFadeCenter) < data.shadowFadeRadiusSqr)
            return true;
        return AABBOverlapsSphere(bounds, Sphere(data.shadowFadeCenter, data.shadowFadeRadius));
    }
    // Only the shadow distance's plane is tested; a box beside or behind the camera still counts
    // as in range.
    return AABBInsidePlanes(bounds, &data.shadowCullPlanes[5], 1);
}

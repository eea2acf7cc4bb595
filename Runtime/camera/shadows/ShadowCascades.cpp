/*
 * Cuts the camera's depth range into slices and fits an orthographic light projection around each.
 * CalculateShadowCascades reads split fractions from the cull data, turns each slice into a
 * rectangle across the light and gives all slices one shared depth range. The stable fit and the
 * fade sphere both take their offset from GetShadowSphereOffsetFactor, so the slices end where the
 * fade does; a different factor in one of them would part the two. Stable fit also writes its
 * spheres back into the cull data.
 */
#include "Runtime/camera/shadows/ShadowCascades.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/ShadowFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Cumulative fractions. With four cascades the slices are 1, 2, 4 and 8 fifteenths of the range,
// each twice as deep as the one before.
const float kTwoSplits[3] = {0.0f, 1.0f / 3.0f, 1.0f};
const float kFourSplits[5] = {0.0f, 1.0f / 15.0f, 3.0f / 15.0f, 7.0f / 15.0f, 1.0f};

Vector3f TransformByInverse(const Matrix4x4f& matrix, const Vector4f& point)
{
    const Vector4f p = matrix * point;
    // A w near zero has no finite point; the origin is returned instead of dividing by it.
    if (std::fabs(p.w) > 1e-7f)
        return Vector3f(p.x / p.w, p.y / p.w, p.z / p.w);
    return Vector3f(0, 0, 0);
}

void DisableCascade(ShadowCascadeInfo& cascade)
{
    cascade.enabled = false;
    cascade.lightMatrix = Matrix4x4f::identity;
    cascade.viewMatrix = Matrix4x4f::identity;
    cascade.projMatrix.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    cascade.shadowMatrix = Matrix4x4f::identity;
}
} // namespace

void CalculateCascadeSplits(float nearClip, float farClip, int count, float* outDistances, float* outFractions)
{
    const float* fractions = count == 2 ? kTwoSplits : count == 4 ? kFourSplits : nullptr;
    if (fractions == nullptr)
        count = 1;
    for (int i = 0; i <= count; ++i)
    {
        // Without a table i itself is the fraction, 0 then 1. Near 1, far 16 and four cascades
        // give the distances 1, 2, 4, 8 and 16.
        const float f = fractions != nullptr ? fractions[i] : static_cast<float>(i);
        outFractions[i] = f;
        outDistances[i] = nearClip + (farClip - nearClip) * f;
    }
    // The ends exactly, whatever the rounding in between.
    outDistances[0] = nearClip;
    outDistances[count] = farClip;
}

float GetShadowSphereOffsetFactor(const Camera& camera)
{
    return 0.4f * std::clamp(1.0f - camera.GetFieldOfView() / 180.0f, 0.0f, 1.0f);
}

bool ComputeShadowFadeSphere(Camera& camera, Vector3f& outCenter, float& inOutRadius)
{
    if (QualityShadowProjection() != 1)
        return false;
    const float distance = std::min(QualityShadowDistance(), camera.GetFar());
    const float k = GetShadowSphereOffsetFactor(camera);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f forward = NormalizeSafe(-cameraToWorld.GetAxisZ(), Vector3f(0.0f, 0.0f, -1.0f));
    // Offset and radius add up to the distance, so the sphere crosses the view axis exactly at the
    // shadow distance: with k 0.2 and distance 100 the centre lies 20 ahead and the radius is 80.
    outCenter = cameraToWorld.GetPosition() + forward * (k * distance);
    inOutRadius = (1.0f - k) * distance;
    return true;
}

void CalculateShadowFadeParams(Camera& camera, float strength, Vector4f& outFade, Vector4f& outCenterAndType)
{
    const float distance = std::min(QualityShadowDistance(), camera.GetFar());
    Vector3f center = camera.GetCameraToWorldMatrix().GetPosition();
    float radius = distance;
    const bool sphere = ComputeShadowFadeSphere(camera, center, radius);
    outFade.x = 1.0f - strength;
    if (radius > 0.0f)
    {
        // A distance d fades as d * z + w, which is 0 at the radius less the band and 1 at the
        // radius. Distance 100 without a sphere gives band 20, z 0.05 and w -4: 80 maps to 0, 100
        // to 1.
        const float band = 0.2f * distance;
        outFade.y = camera.GetFar() / distance;
        outFade.z = 1.0f / band;
        outFade.w = -(radius - band) / band;
    }
    else
    {
        // With no shadow distance, z 0 and w 1 make the fade 1 everywhere, without a division by
        // zero.
        outFade.y = std::numeric_limits<float>::infinity();
        outFade.z = 0.0f;
        outFade.w = 1.0f;
    }
    outCenterAndType = Vector4f(center.x, center.y, center.z, sphere ? 1.0f : 0.0f);
}

Matrix4x4f ImplicitCameraProjection(const Camera& camera, float nearClip, float farClip)
{
    Matrix4x4f projection;
    if (camera.GetOrthographic())
    {
        const float size = camera.GetOrthographicSize();
        projection.SetOrtho(-size * camera.GetAspect(), size * camera.GetAspect(), -size, size, nearClip, farClip);
    }
    else
    {
        projection.SetPerspective(camera.GetFieldOfView(), camera.GetAspect(), nearClip, farClip);
    }
    return projection;
}

const Matrix4x4f& ShadowScaleBiasMatrix()
{
    static const Matrix4x4f matrix({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f});
    return matrix;
}

void CalculateShadowCascades(ShadowCullData& cullData, const Matrix4x4f& lightFrame, const MinMaxAABB& casterBounds,
                             const MinMaxAABB& receiverBounds, int tileWidth, int tileHeight,
                             ShadowCascadeInfo outCascades[kMaxShadowCascades])
{
    Camera& camera = *cullData.camera;
    const bool stable = QualityShadowProjection() == 1;
    const float n = cullData.projectionNear;
    const float farClip = cullData.projectionFar;
    const float distance = cullData.shadowDistance;

    // Stable fit grows the range so that the sphere around the last slice
    // reaches the shadow distance.
    float scale = 1.0f;
    Matrix4x4f inverseProjection;
    InvertMatrix4x4ByElimination(ImplicitCameraProjection(camera, n, farClip), inverseProjection);
    if (stable)
    {
        const Vector3f corner = TransformByInverse(inverseProjection, Vector4f(1, 1, 1, 1));
        // r is the length of the ray to the far corner per unit of depth. The scale solves r^2 s^2
        // - 2ks = (1 - k)^2 - k^2: the depth, in shadow distances, at which that ray leaves the
        // fade sphere. As k is at most 0.4, the right side stays positive and the root real. With
        // r^2 = 3 and k = 0.2 the scale is (0.2 + 1.356) / 3, about 0.52.
        const float r = Magnitude(corner) / farClip;
        const float k = GetShadowSphereOffsetFactor(camera);
        if (r > 0.0f)
            scale = (k + std::sqrt(k * k + r * r * ((1 - k) * (1 - k) - k * k))) / (r * r);
    }
    // The fraction of the near to far range that gets shadows: near 1, far 101 and a scaled
    // distance of 51 give 0.5. It is negative when shadows end before the near plane, which
    // disables every cascade below.
    const float total = (distance * scale - n) / (farClip - n);

    Vector3f frustum[8];
    // Stable fit takes the corners in view space, where they do not change as the camera moves or
    // turns, so a slice's sphere keeps its radius; close fit takes them in world space.
    FrustumCornersFromMatrix(stable ? inverseProjection : cullData.cullingClipToWorld, frustum);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();

    const Vector3f right = lightFrame.GetAxisX();
    const Vector3f up = lightFrame.GetAxisY();
    const Vector3f forward = lightFrame.GetAxisZ();

    MinMaxAABB bounds = casterBounds;
    bounds.Encapsulate(receiverBounds);
    const Vector3f origin = casterBounds.GetCenter() - forward * (1.2f * Magnitude(casterBounds.GetExtent()));
    Vector3f boxCorners[8];
    MinMaxAABBGetCorners(bounds, boxCorners);
    float zMin = std::numeric_limits<float>::infinity(), zMax = -zMin;
    for (const Vector3f& corner : boxCorners)
    {
        const float z = Dot(corner - origin, forward);
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    }
    // A flat box still needs a depth range the projection can divide by.
    const float halfDepth = std::max((zMax - zMin) * 0.5f, 1e-3f);
    // The cascade's depth is centred on the whole box along the light, so its
    // range (0.1 to 2.2 half depths behind an origin 1.1 half depths back)
    // holds every caster and receiver. Centred on the fitted points instead,
    // a caster above receivers that do not reach up to it falls in front of
    // the near plane and throws no shadow.
    const float boxDepthMiddle = (zMin + zMax) * 0.5f;

    std::vector<Vector3f> points;
    for (int i = 0; i < cullData.cascadeCount && i < kMaxShadowCascades; ++i)
    {
        ShadowCascadeInfo& cascade = outCascades[i];
        cascade = ShadowCascadeInfo();
        if (total <= 1e-5f)
        {
            DisableCascade(cascade);
            continue;
        }
        const float tNear = total * cullData.splitPercentages[i];
        const float tFar = total * cullData.splitPercentages[i + 1];
        cascade.minViewDistance = n + (farClip - n) * tNear;
        cascade.maxViewDistance = n + (farClip - n) * tFar;
        Vector3f slice[8];
        FrustumSliceCorners(frustum, tNear, tFar, slice);

        float xMin, xMax, yMin, yMax;
        if (stable)
        {
            Vector3f center;
            float radius;
            FrustumSliceBoundingSphere(slice, center, radius);
            // The sphere reaches beyond its slice, so neighbouring depth ranges can overlap. View
            // space z is negative ahead of the camera, hence the absolute value.
            cascade.maxViewDistance = std::min(std::fabs(center.z) + radius, distance);
            const Vector3f world = cameraToWorld.MultiplyPoint3(center);
            cascade.outerSphereCenter = world;
            cascade.outerSphereRadius = radius;
            cullData.splitSphereCenters[i] = world;
            cullData.splitSphereRadiiSqr[i] = radius * radius;
            const Vector3f local = world - origin;
            xMin = Dot(local, right) - radius;
            xMax = Dot(local, right) + radius;
            yMin = Dot(local, up) - radius;
            yMax = Dot(local, up) + radius;
        }
        else
        {
            points.clear();
            ShadowFocusPoints(slice, forward, receiverBounds, points);
            if (points.empty())
            {
                DisableCascade(cascade);
                continue;
            }
            xMin = yMin = std::numeric_limits<float>::infinity();
            xMax = yMax = -xMin;
            for (const Vector3f& p : points)
            {
                const Vector3f local = p - origin;
                const float x = Dot(local, right), y = Dot(local, up);
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
                yMin = std::min(yMin, y);
                yMax = std::max(yMax, y);
            }
        }
        cascade.enabled = true;

        Vector3f center =
            origin + right * ((xMin + xMax) * 0.5f) + up * ((yMin + yMax) * 0.5f) + forward * boxDepthMiddle;
        const float width = xMax - xMin;
        const float height = yMax - yMin;
        // Whole texels across the light, so a moving camera does not make the edges crawl.
        if (width > 0.0f && height > 0.0f && tileWidth > 0 && tileHeight > 0)
        {
            // Measured from the world origin, not from the local one, which moves with the caster
            // bounds and would drag the texel grid along. A width of 10 over 100 texels gives
            // steps of 0.1, so a centre at 3.27 goes back to 3.2.
            const double a = std::fmod(static_cast<double>(Dot(center, right)), static_cast<double>(width) / tileWidth);
            const double b = std::fmod(static_cast<double>(Dot(center, up)), static_cast<double>(height) / tileHeight);
            center = center - right * static_cast<float>(a) - up * static_cast<float>(b);
        }
        // With a half depth of 10 the origin goes 11 behind the middle; the box then spans 1 to
        // 21, between the planes at 1 and 22.
        center = center - forward * (1.1f * halfDepth);

        cascade.lightMatrix.SetPositionAndBasis(center, right, up, forward);
        Matrix4x4f frame;
        // The projection looks down negative z, so the view frame takes the light's forward axis
        // negated; lightMatrix keeps it as it is.
        frame.SetPositionAndBasis(center, right, up, -forward);
        InvertAffineMatrix4x4(frame, cascade.viewMatrix);
        cascade.nearPlane = 0.1f * halfDepth;
        cascade.farPlane = 2.2f * halfDepth;
        cascade.projMatrix.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, cascade.nearPlane,
                                    cascade.farPlane);
        cascade.shadowMatrix = ShadowScaleBiasMatrix() * cascade.projMatrix * cascade.viewMatrix;
    }
}

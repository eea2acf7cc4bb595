#include "Runtime/core/geometry/FrustumGeometry.h"

#include <cmath>

namespace
{
const Vector3f kClipCorners[8] = {
    Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
    Vector3f(-1, -1, 1),  Vector3f(1, -1, 1),  Vector3f(1, 1, 1),  Vector3f(-1, 1, 1),
};
}

void FrustumCornersFromMatrix(const Matrix4x4f& clipToWorld, Vector3f outCorners[8])
{
    for (int i = 0; i < 8; ++i)
    {
        Vector4f p = clipToWorld.MultiplyVector4(Vector4f(kClipCorners[i], 1.0f));
        if (std::fabs(p.w) > 1e-7f)
            outCorners[i] = Vector3f(p.x, p.y, p.z) / p.w;
        else
            outCorners[i] = Vector3f::zero;
    }
}

void FrustumSliceCorners(const Vector3f corners[8], float tNear, float tFar, Vector3f outCorners[8])
{
    // Read all inputs first so corners and outCorners may be one array.
    Vector3f in[8];
    for (int i = 0; i < 8; ++i)
        in[i] = corners[i];
    for (int i = 0; i < 4; ++i)
    {
        outCorners[i] = (1.0f - tNear) * in[i] + tNear * in[i + 4];
        outCorners[i + 4] = (1.0f - tFar) * in[i] + tFar * in[i + 4];
    }
}

void SpotLightPyramid(float range, float ratio, const Matrix4x4f& lightToWorld, Vector3f outPoints[5])
{
    float s = range / ratio;
    Vector3f x = lightToWorld.GetAxisX() * s;
    Vector3f y = lightToWorld.GetAxisY() * s;
    Vector3f z = lightToWorld.GetAxisZ() * range;
    Vector3f t = lightToWorld.GetPosition();
    outPoints[0] = t;
    outPoints[1] = t - x - y + z;
    outPoints[2] = t + x - y + z;
    outPoints[3] = t + x + y + z;
    outPoints[4] = t - x + y + z;
}

namespace
{
// The sphere on the diameter a-b, when it also holds c and d. Written so that a
// NaN distance fails the test.
bool TryDiameterSphere(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d,
                       Vector3f& outCenter, float& outRadius)
{
    Vector3f center = (a + b) * 0.5f;
    float sqrRadius = SqrMagnitude(a - center);
    if (!(SqrMagnitude(c - center) <= sqrRadius) || !(SqrMagnitude(d - center) <= sqrRadius))
        return false;
    outCenter = center;
    outRadius = std::sqrt(sqrRadius);
    return true;
}
}

void FrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    // Four corners that span the slice: near (-x,-y) and (-x,+y), far (+x,-y)
    // and (-x,+y). First the sphere on the far face's diagonal, then the one on
    // the near edge; the circumsphere only when neither holds all four.
    const Vector3f points[4] = {corners[0], corners[3], corners[5], corners[7]};
    if (TryDiameterSphere(points[2], points[3], points[0], points[1], outCenter, outRadius))
        return;
    if (TryDiameterSphere(points[0], points[1], points[2], points[3], outCenter, outRadius))
        return;
    CircumsphereOf4Points(points, outCenter, outRadius);
}

void CircumsphereOf4Points(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    // Cramer's rule on |p|² = 2 p·c + (r² - |c|²) for the four points.
    float s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = SqrMagnitude(points[i]);

    auto determinant = [&](auto column) {
        Matrix4x4f m;
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 4; ++c)
                m.Get(row, c) = column(row, c);
        return static_cast<float>(m.GetDeterminant());
    };
    const Vector3f* p = points;
    float a = determinant([&](int i, int c) { return c < 3 ? p[i][c] : 1.0f; });
    float d1 = determinant([&](int i, int c) { return c == 0 ? s[i] : c < 3 ? p[i][c] : 1.0f; });
    float d2 = determinant([&](int i, int c) { return c == 1 ? s[i] : c < 3 ? p[i][c] : 1.0f; });
    float d3 = determinant([&](int i, int c) { return c == 2 ? s[i] : c < 3 ? p[i][c] : 1.0f; });
    float cc = determinant([&](int i, int c) { return c == 0 ? s[i] : p[i][c - 1]; });

    double scale = 0.5 / static_cast<double>(a);
    outCenter = Vector3f(static_cast<float>(d1 * scale), static_cast<float>(d2 * scale),
                         static_cast<float>(d3 * scale));
    outRadius = std::sqrt(SqrMagnitude(outCenter) - cc / a);
}

void ExtractProjectionPlanes(const Matrix4x4f& worldToClip, Plane outPlanes[6])
{
    Vector4f r0 = worldToClip.GetRow(0);
    Vector4f r1 = worldToClip.GetRow(1);
    Vector4f r2 = worldToClip.GetRow(2);
    Vector4f r3 = worldToClip.GetRow(3);
    const Vector4f equations[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i)
    {
        outPlanes[i].SetABCD(equations[i].x, equations[i].y, equations[i].z, equations[i].w);
        outPlanes[i].Normalize();
    }
}

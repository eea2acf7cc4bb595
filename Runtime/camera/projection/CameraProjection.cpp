/*
 * Keeps a camera's view and projection matrices together with their product and inverses, and
 * converts points through them. Each setter of a matrix ends in UpdateWorldToClip, so the
 * conversions can read the cached results without checking for changes. World and screen points
 * are converted directly, while the viewport variants and the rays are built on those two
 * conversions. Screen depth is the distance along the view direction in world units, not a
 * clip-space depth.
 */
#include "Runtime/camera/projection/CameraProjection.h"

#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/core/math/Vector4f.h"

#include <cmath>

namespace
{
} // namespace

// Must run after any change to m_Projection or m_WorldToCamera. A projection that can't be
// inverted only clears the flag: world-to-screen keeps working and ScreenToWorldPoint returns
// false.
void CameraProjection::UpdateWorldToClip()
{
    m_WorldToClip = m_Projection * m_WorldToCamera;
    m_ClipToWorldValid = InvertMatrix4x4ByElimination(m_WorldToClip, m_ClipToWorld);
}

void CameraProjection::SetWorldToCameraFromTransform(const Vector3f& position, const Quaternionf& rotation)
{
    Matrix4x4f worldToLocal;
    worldToLocal.SetTRInverse(position, rotation);
    Matrix4x4f flip;
    // The transform looks down +z but camera space looks down -z. With no rotation at (0, 0, -10),
    // the world origin has local z 10 and camera z -10.
    flip.SetScale(Vector3f(1, 1, -1));
    SetWorldToCamera(flip * worldToLocal, position);
}

// The position is stored as given and not taken from the matrix, so the two must agree: depths and
// perspective unprojection are measured from it.
void CameraProjection::SetWorldToCamera(const Matrix4x4f& worldToCamera, const Vector3f& position)
{
    m_WorldToCamera = worldToCamera;
    InvertMatrix4x4ByElimination(m_WorldToCamera, m_CameraToWorld);
    m_Position = position;
    UpdateWorldToClip();
}

void CameraProjection::SetPerspective(float fieldOfView, float aspect, float nearClip, float farClip)
{
    m_Projection.SetPerspective(fieldOfView, aspect, nearClip, farClip);
    m_Near = nearClip;
    m_Far = farClip;
    UpdateWorldToClip();
}

void CameraProjection::SetOrthographic(float size, float aspect, float nearClip, float farClip)
{
    // Size is half the height: size 5 with aspect 1.5 spans 10 units in height and 15 in width.
    m_Projection.SetOrtho(-size * aspect, size * aspect, -size, size, nearClip, farClip);
    m_Near = nearClip;
    m_Far = farClip;
    UpdateWorldToClip();
}

// The clip distances are not read back from the matrix. ScreenPointToRay starts its rays at the
// near value passed here.
void CameraProjection::SetProjection(const Matrix4x4f& projection, float nearClip, float farClip)
{
    m_Projection = projection;
    m_Near = nearClip;
    m_Far = farClip;
    UpdateWorldToClip();
}

Vector3f CameraProjection::GetForward() const
{
    // Camera space looks down -z: the world's view direction is minus the camera's z row.
    return -Vector3f(m_CameraToWorld.Get(0, 2), m_CameraToWorld.Get(1, 2), m_CameraToWorld.Get(2, 2));
}

Rectf CameraProjection::GetRoundedViewport() const
{
    const float x = RoundHalfUp(m_Viewport.x);
    const float y = RoundHalfUp(m_Viewport.y);
    // Rounds the far corner and subtracts, rather than rounding the size: x 100.4 with width 300.2
    // ends at 400.6, which gives 100 to 401 and a width of 301, not 300.
    return Rectf(x, y, RoundHalfUp(m_Viewport.GetXMax()) - x, RoundHalfUp(m_Viewport.GetYMax()) - y);
}

bool CameraProjection::WorldToScreenPoint(const Vector3f& world, Vector3f& screen) const
{
    const Rectf viewport = GetRoundedViewport();
    const Vector4f clip = m_WorldToClip.MultiplyVector4(Vector4f(world.x, world.y, world.z, 1.0f));
    // Clip w is zero in the plane of a perspective camera, and the division below would blow up.
    // The test is on the absolute value, so a point behind the camera still returns true, with a
    // negative screen.z.
    if (std::fabs(clip.w) <= 1e-7f)
    {
        screen = Vector3f(0, 0, 0);
        return false;
    }
    screen.x = viewport.x + viewport.width * (clip.x / clip.w + 1.0f) * 0.5f;
    screen.y = viewport.y + viewport.height * (clip.y / clip.w + 1.0f) * 0.5f;
    screen.z = Dot(world - m_Position, GetForward());
    return true;
}

bool CameraProjection::ScreenToWorldPoint(const Vector3f& screen, Vector3f& world) const
{
    // Written first so that each failing return leaves the output at zero.
    world = Vector3f(0, 0, 0);
    const Rectf viewport = GetRoundedViewport();
    if (viewport.width == 0.0f || viewport.height == 0.0f)
        return false;
    if (!m_ClipToWorldValid)
        return false;
    const Matrix4x4f& clipToWorld = m_ClipToWorld;
    const float x = (screen.x - viewport.x) * 2.0f / viewport.width - 1.0f;
    const float y = (screen.y - viewport.y) * 2.0f / viewport.height - 1.0f;
    // The clip depth used here only picks some point on the pixel's line. Its real depth is
    // measured below and replaced by screen.z.
    const Vector4f unprojected = clipToWorld.MultiplyVector4(Vector4f(x, y, 0.95f, 1.0f));
    if (std::fabs(unprojected.w) <= 1e-7f)
        return false;
    const Vector3f point(unprojected.x / unprojected.w, unprojected.y / unprojected.w, unprojected.z / unprojected.w);
    const Vector3f forward = GetForward();
    const Vector3f offset = point - m_Position;
    const float distance = Dot(offset, forward);
    if (std::fabs(distance) < 1e-6f)
        return false;
    // A last row of (0, 0, 0, 1) keeps w at 1, so pixel lines are parallel and the point slides
    // along the view direction. Otherwise the lines meet at the camera and the offset is scaled: a
    // point found at depth 5 and wanted at 10 moves twice as far out. Reading the matrix also
    // covers projections given through SetProjection.
    const bool orthographic = m_WorldToClip.Get(3, 0) == 0.0f && m_WorldToClip.Get(3, 1) == 0.0f &&
                              m_WorldToClip.Get(3, 2) == 0.0f && m_WorldToClip.Get(3, 3) == 1.0f;
    if (orthographic)
        world = point + forward * (screen.z - distance);
    else
        world = m_Position + offset * (screen.z / distance);
    return true;
}

// Divides by the viewport as set, not the rounded one, so it undoes ViewportToScreenPoint. Width
// and height must not be zero; depth passes through.
Vector3f CameraProjection::ScreenToViewportPoint(const Vector3f& screen) const
{
    return Vector3f((screen.x - m_Viewport.x) / m_Viewport.width, (screen.y - m_Viewport.y) / m_Viewport.height,
                    screen.z);
}

Vector3f CameraProjection::ViewportToScreenPoint(const Vector3f& viewport) const
{
    return Vector3f(m_Viewport.x + viewport.x * m_Viewport.width, m_Viewport.y + viewport.y * m_Viewport.height,
                    viewport.z);
}

bool CameraProjection::WorldToViewportPoint(const Vector3f& world, Vector3f& viewport) const
{
    Vector3f screen;
    const bool ok = WorldToScreenPoint(world, screen);
    viewport = ok ? ScreenToViewportPoint(screen) : Vector3f(0, 0, 0);
    return ok;
}

bool CameraProjection::ViewportToWorldPoint(const Vector3f& viewport, Vector3f& world) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport), world);
}

Vector3f CameraProjection::ViewportToCameraPoint(const Vector3f& viewport) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4ByElimination(m_Projection, inverse);
    const float t = (viewport.z - m_Near) / m_Far;
    const Vector4f p = inverse.MultiplyVector4(Vector4f(2 * viewport.x - 1, 2 * viewport.y - 1, 2 * t - 1, 1));
    // With no usable w the answer falls back to the camera's axis at the requested depth.
    if (std::fabs(p.w) <= 1e-7f)
        return Vector3f(0, 0, viewport.z);
    return Vector3f(p.x / p.w, p.y / p.w, viewport.z);
}

Ray CameraProjection::ScreenPointToRay(const Vector3f& screen) const
{
    Vector3f a;
    Vector3f b;
    // Two points on the same pixel's line, one unit of depth apart, give the direction. This
    // serves both projections: the rays fan out in perspective and run parallel in orthographic.
    if (!ScreenToWorldPoint(Vector3f(screen.x, screen.y, m_Near), a) ||
        !ScreenToWorldPoint(Vector3f(screen.x, screen.y, m_Near + 1.0f), b))
        return Ray(m_Position, Vector3f(0, 0, 1));
    return Ray(a, Normalize(b - a));
}

Ray CameraProjection::ViewportPointToRay(const Vector3f& viewport) const
{
    return ScreenPointToRay(ViewportToScreenPoint(viewport));
}

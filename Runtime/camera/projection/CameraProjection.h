#pragma once
// A camera's matrices and pixel viewport, and the conversions between world,
// screen (pixels of the target, zero origin), viewport (0..1 over the pixel
// viewport) and camera space that scripts and the render loops use. The
// camera component keeps one and feeds it its transform and settings.

#include "Runtime/core/geometry/Ray.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector3f.h"

class CameraProjection
{
public:
    /// Looks down the rotation's +z; camera space is right-handed, -z forward.
    void SetWorldToCameraFromTransform(const Vector3f& position, const Quaternionf& rotation);
    void SetWorldToCamera(const Matrix4x4f& worldToCamera, const Vector3f& position);
    void SetPerspective(float fieldOfView, float aspect, float nearClip, float farClip);
    void SetOrthographic(float size, float aspect, float nearClip, float farClip);
    void SetProjection(const Matrix4x4f& projection, float nearClip, float farClip);
    /// Pixels of the target.
    void SetPixelViewport(const Rectf& viewport) { m_Viewport = viewport; }

    const Matrix4x4f& GetWorldToCamera() const { return m_WorldToCamera; }
    const Matrix4x4f& GetProjection() const { return m_Projection; }
    const Matrix4x4f& GetWorldToClip() const { return m_WorldToClip; }
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    const Rectf& GetPixelViewport() const { return m_Viewport; }

    /// false (and (0, 0, 0)) when the point lies in the camera's plane.
    bool WorldToScreenPoint(const Vector3f& world, Vector3f& screen) const;
    bool ScreenToWorldPoint(const Vector3f& screen, Vector3f& world) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Vector3f ViewportToScreenPoint(const Vector3f& viewport) const;
    bool WorldToViewportPoint(const Vector3f& world, Vector3f& viewport) const;
    bool ViewportToWorldPoint(const Vector3f& viewport, Vector3f& world) const;
    Vector3f ViewportToCameraPoint(const Vector3f& viewport) const;
    /// From the near plane through the screen point; from the camera towards +z when degenerate.
    Ray ScreenPointToRay(const Vector3f& screen) const;
    Ray ViewportPointToRay(const Vector3f& viewport) const;

    /// The viewport with its corners rounded to whole pixels (half up, towards negative infinity).
    Rectf GetRoundedViewport() const;

private:
    void UpdateWorldToClip();
    Vector3f GetForward() const;

    Matrix4x4f m_WorldToCamera = Matrix4x4f::identity;
    // Its inverse, made when it is set: the conversions need the view
    // direction on every call, and the inversion was most of their cost.
    Matrix4x4f m_CameraToWorld = Matrix4x4f::identity;
    Matrix4x4f m_Projection = Matrix4x4f::identity;
    Matrix4x4f m_WorldToClip = Matrix4x4f::identity;
    // Its inverse, made whenever it changes: screen-to-world conversions
    // run many times a frame for every touch and camera, matrices change far less.
    Matrix4x4f m_ClipToWorld = Matrix4x4f::identity;
    bool m_ClipToWorldValid = true;
    Vector3f m_Position = Vector3f(0, 0, 0);
    Rectf m_Viewport = Rectf(0, 0, 1, 1);
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
};

#pragma once
// The small device operations the camera setup, the blits, the GUI and the
// immediate-mode script calls share: pixel and unit orthographic matrices,
// viewports from float rects, the flip of a screen rect for devices whose
// window runs the other way, the half-texel offset and the frustum planes
// the shaders read. Main thread.

#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Rectf.h"

class GfxDevice;

/// A rect in whole pixels.
struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const RectInt& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

/// The corners rounded half up (towards +infinity, also below zero), the
/// size measured from the rounded far edge.
RectInt RoundRectToRectInt(const Rectf& rect);
/// For devices whose window origin is at the top while the screen is the
/// target: the rect measured from the other edge of the screen.
void FlipRectForDevice(const GfxDevice& device, RectInt& rect);
/// The device viewport of a float rect (its size rounded on its own), flipped as needed.
void SetGLViewport(const Rectf& rect);
/// ortho(x, x + w, y, y + h, -1, 100).
void RectToOrthoMatrix(const Rectf& rect, Matrix4x4f& out);

/// (x, y) in pixels: 0.5 and +-0.5 on devices that sample at texel corners, else 0.
void GetHalfTexelOffset(float& x, float& y);
/// Shifts a projection by the half-texel offset (y negated when flip).
void ApplyHalfTexelOffset(bool flip, Matrix4x4f& matrix);

/// Projection = ortho over the rect (-1..100 in depth) with the half-texel offset.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool loadIdentityView, bool flip);
/// Projection over 0..1 in x and y; identity view.
void LoadOrthoUnit(float nearPlane, float farPlane, bool noHalfTexel, GfxDevice& device);
/// The viewport over the render manager's window and its pixel matrix.
void LoadWindowPixelMatrix();

/// The planes of the device's projection x view into the shaders' clip-plane values.
void UpdateDeviceFrustumPlanes(GfxDevice& device);
/// The screen's height in device pixels.
int GetScreenHeightForFlip();

/*
 * Turns the engine's float rects into device viewports and projections. Several results depend on
 * what is bound at the time of the call: the rect flip and the half-texel offset ask for the
 * active render texture, LoadOrthoUnit reads the current viewport, and the frustum planes come
 * from the matrices already on the device. Callers therefore set the target first, then the
 * viewport, then the matrices, and the planes last.
 */
#include "Runtime/camera/setup/CameraDeviceHelpers.h"

#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/core/math/Plane.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
int RoundHalfUpToInt(float value)
{
    return static_cast<int>(RoundHalfUp(value));
}

bool IsRenderTextureTarget()
{
    return RenderTexture::GetActive() != nullptr;
}
} // namespace

RectInt RoundRectToRectInt(const Rectf& rect)
{
    RectInt out;
    out.x = RoundHalfUpToInt(rect.x);
    out.y = RoundHalfUpToInt(rect.y);
    // Measuring from the rounded far edge lets neighbouring rects meet without a gap. With x 0.4
    // and width 10.2 the far edge 10.6 becomes 11, so the width is 11, where SetGLViewport,
    // rounding the width alone, gets 10.
    out.width = static_cast<int>(rect.x + rect.width + 0.5f) - out.x;
    out.height = static_cast<int>(rect.y + rect.height + 0.5f) - out.y;
    return out;
}

// The installed service decides; without it the manager's window height is used, and 0 when there
// is no manager either.
int GetScreenHeightForFlip()
{
    const CameraSetupServices& services = GetCameraSetupServices();
    if (services.screenHeight != nullptr)
        return services.screenHeight();
    const RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? static_cast<int>(manager->GetWindowRect().height) : 0;
}

void FlipRectForDevice(const GfxDevice& device, RectInt& rect)
{
    if (IsRenderTextureTarget())
        return;
    // GL windows run bottom-up like the engine's rects; only a flipped
    // projection turns them over.
    const bool windowFlip = device.UsesGLClipSpace();
    if (windowFlip && !device.IsInvertProjectionMatrix())
        return;
    // On a screen 600 high, y 100 with height 200 gives a = 500 and b = 300, so the rect becomes y
    // 300, height 200. Taking the smaller and larger edge also turns a negative height positive,
    // and a part below 0 is cut off: y 500 with height 200 ends as y 0, height 100.
    const int a = GetScreenHeightForFlip() - rect.y;
    const int b = a - rect.height;
    const int y = std::max(0, std::min(a, b));
    rect.height = std::max(a, b) - y;
    rect.y = y;
}

void SetGLViewport(const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    RectInt pixels;
    pixels.x = RoundHalfUpToInt(rect.x);
    pixels.y = RoundHalfUpToInt(rect.y);
    pixels.width = static_cast<int>(rect.width + 0.5f);
    pixels.height = static_cast<int>(rect.height + 0.5f);
    FlipRectForDevice(device, pixels);
    device.SetViewport(pixels.x, pixels.y, pixels.width, pixels.height);
}

void RectToOrthoMatrix(const Rectf& rect, Matrix4x4f& out)
{
    out.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
}

void GetHalfTexelOffset(float& x, float& y)
{
    x = y = 0.0f;
    if (!GetGfxDevice().UsesHalfTexelOffset())
        return;
    x = 0.5f;
    y = IsRenderTextureTarget() ? 0.5f : -0.5f;
}

void ApplyHalfTexelOffset(bool flip, Matrix4x4f& matrix)
{
    float x, y;
    GetHalfTexelOffset(x, y);
    if (flip)
        y = -y;
    // Elements 12 and 13 are the x and y translation, and 0 and 5 the scales, so a pixel offset
    // becomes clip units: for a rect 200 wide the scale is 2/200, and half a pixel moves the image
    // by 0.005.
    matrix[12] -= matrix[0] * x;
    matrix[13] -= matrix[5] * y;
}

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool loadIdentityView, bool flip)
{
    Matrix4x4f projection;
    RectToOrthoMatrix(rect, projection);
    ApplyHalfTexelOffset(flip, projection);
    device.SetProjectionMatrix(projection);
    if (loadIdentityView)
        device.SetViewMatrix(Matrix4x4f::identity);
}

void LoadOrthoUnit(float nearPlane, float farPlane, bool noHalfTexel, GfxDevice& device)
{
    float x = 0.0f, y = 0.0f;
    if (device.UsesHalfTexelOffset() && !noHalfTexel)
    {
        int viewport[4];
        device.GetViewport(viewport);
        // Half a pixel in units of the 0..1 range: a viewport 200 wide gives 0.0025. An empty
        // viewport gives no offset rather than a division by zero.
        x = viewport[2] != 0 ? 0.5f / static_cast<float>(viewport[2]) : 0.0f;
        y = viewport[3] != 0 ? 0.5f / static_cast<float>(viewport[3]) : 0.0f;
        if (!IsRenderTextureTarget())
            y = -y;
    }
    Matrix4x4f projection;
    projection.SetOrtho(x, x + 1.0f, y, y + 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
}

void LoadWindowPixelMatrix()
{
    GfxDevice& device = GetGfxDevice();
    const Rectf window = GetRenderManager().GetWindowRect();
    RectInt pixels = RoundRectToRectInt(window);
    FlipRectForDevice(device, pixels);
    device.SetViewport(pixels.x, pixels.y, pixels.width, pixels.height);
    // The matrix takes the unflipped float window; only the viewport is turned over for the
    // device.
    LoadPixelMatrix(window, device, true, false);
}

void UpdateDeviceFrustumPlanes(GfxDevice& device)
{
    // The index is looked up until it is found and then kept; the six planes are written to
    // consecutive slots starting there.
    static int first = -1;
    if (first < 0 && !BuiltinShaderParamNames::FindVector("velto_CameraWorldClipPlanes0", &first))
        return;
    Plane planes[6];
    // Projection times view gives planes in world space, so both matrices must be on the device
    // before this runs.
    ExtractProjectionPlanes(device.GetProjectionMatrix() * device.GetViewMatrix(), planes);
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
        values.SetVectorParam(first + i, Vector4f(planes[i].normal, planes[i].distance));
}

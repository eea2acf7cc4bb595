/*
 * Holds the single screen record and the rules that reconcile surface reports with script
 * requests. A report corrects the orientation by the surface's shape, turns the request to it and
 * then derives the screen size; a later rendering size overwrites that screen size alone. Request
 * and surface size stay stored side by side, so the wanted size is worked out afresh at each
 * query.
 */
#include "Runtime/platform/ios/screen/ScreenState.h"

#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/platform/ScreenManager.h"

#include <climits>
#include <utility>

namespace
{
ScreenState g_ScreenState;

// Larger values do not fit the signed screen size, so they stop at INT32_MAX.
int32_t ToScreenSize(uint32_t pixels)
{
    return pixels > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(pixels);
}

/// The orientation a surface of that shape really has.
int CorrectOrientationByShape(int orientation, uint32_t width, uint32_t height)
{
    // The shell never reports anything but 1 to 4; anything else is taken as
    // portrait, the way the shell itself substitutes it.
    if (orientation < kPortrait || orientation > kLandscapeRight)
        orientation = kPortrait;
    // Strict comparisons leave a square surface as reported. On 1136 x 640, 1 becomes 3 and 2
    // becomes 4; on 640 x 1136, 3 becomes 2 and 4 becomes 1, so the two corrections are not
    // inverses.
    if (IsPortraitOrientation(orientation) && height < width)
        return orientation == kPortrait ? kLandscapeLeft : kLandscapeRight;
    if (IsLandscapeOrientation(orientation) && width < height)
        return orientation == kLandscapeLeft ? kPortraitUpsideDown : kPortrait;
    return orientation;
}
} // namespace

ScreenState& GetScreenState()
{
    return g_ScreenState;
}

void ResetScreenStateForTests()
{
    g_ScreenState = ScreenState();
}

void MatchRequestedSizeToOrientation(ScreenState& state, int orientation)
{
    // A half-set request such as 0 x 480 is not turned.
    if (state.requestedWidth < 1 || state.requestedHeight < 1)
        return;
    const bool contradicts = (IsPortraitOrientation(orientation) && state.requestedHeight < state.requestedWidth) ||
                             (IsLandscapeOrientation(orientation) && state.requestedWidth < state.requestedHeight);
    if (contradicts)
        std::swap(state.requestedWidth, state.requestedHeight);
}

void OnUpdateSurfaceSize(uint32_t width, uint32_t height, int orientation)
{
    ScreenState& state = g_ScreenState;
    state.surfaceWidth = width;
    state.surfaceHeight = height;
    state.screenOrientation = CorrectOrientationByShape(orientation, width, height);
    // Needs the corrected orientation and must precede the two lines below, which copy the turned
    // request.
    MatchRequestedSizeToOrientation(state, state.screenOrientation);
    // Each side falls back alone: 400 x 0 on a 640 x 1136 surface gives 400 x 1136.
    state.screenWidth = state.requestedWidth >= 1 ? state.requestedWidth : ToScreenSize(width);
    state.screenHeight = state.requestedHeight >= 1 ? state.requestedHeight : ToScreenSize(height);
}

void SetRenderingResolution(int width, int height)
{
    g_ScreenState.screenWidth = width;
    g_ScreenState.screenHeight = height;
    // The cameras and the screenshot capture work in the window rectangle.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

void GetWantedRenderingSize(uint32_t& width, uint32_t& height)
{
    const ScreenState& state = g_ScreenState;
    width = state.requestedWidth >= 1 ? static_cast<uint32_t>(state.requestedWidth) : state.surfaceWidth;
    height = state.requestedHeight >= 1 ? static_cast<uint32_t>(state.requestedHeight) : state.surfaceHeight;
}

void GetSurfaceSize(uint32_t& width, uint32_t& height)
{
    width = g_ScreenState.surfaceWidth;
    height = g_ScreenState.surfaceHeight;
}

int GetRequestedScreenOrientation()
{
    return g_ScreenState.requestedOrientation;
}

/*
 * Answers size and orientation queries from the shared screen record and writes script requests
 * into it, so a request shows in the getters only after the shell has acted on it. Each request
 * goes to the base class first, which keeps it as asked, and then to the record, where the size is
 * turned to the orientation. Sleep and DPI calls go to the device functions.
 */
#include "Runtime/platform/ios/screen/ScreenManagerIPhone.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/device/DeviceControls.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/screen/ScreenState.h"

namespace
{
constexpr int kDefaultSleepTimeout = 15;
constexpr int kNeverSleep = -1;
constexpr int kRefreshRate = 60;
} // namespace

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullscreen, int preferredRefreshRate)
{
    ScreenManager::RequestResolution(width, height, fullscreen, preferredRefreshRate);
    ScreenState& state = GetScreenState();
    state.requestedWidth = width;
    state.requestedHeight = height;
    // Automatic rotation has no shape of its own, so the current orientation stands in: on a
    // landscape screen 320 x 480 is recorded as 480 x 320.
    const int effective =
        state.requestedOrientation == kAutoRotation ? state.screenOrientation : state.requestedOrientation;
    MatchRequestedSizeToOrientation(state, effective);
}

bool ScreenManagerIPhone::SetResolutionImmediate(int, int, bool, int)
{
    return true;
}

ScreenManager::Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    const ScreenState& state = GetScreenState();
    return Resolution{state.screenWidth, state.screenHeight, kRefreshRate};
}

int ScreenManagerIPhone::GetSleepTimeout() const
{
    return GetScreenCanDarken() ? kDefaultSleepTimeout : kNeverSleep;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout)
{
    // Only -1 is told apart: 30 enables the timer and reads back as 15.
    SetScreenCanDarken(timeout != kNeverSleep);
}

int ScreenManagerIPhone::GetWidth() const
{
    return GetScreenState().screenWidth;
}

int ScreenManagerIPhone::GetHeight() const
{
    return GetScreenState().screenHeight;
}

float ScreenManagerIPhone::GetDPI() const
{
    return GetScreenDPI();
}

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    ScreenManager::RequestOrientation(orientation);
    ScreenState& state = GetScreenState();
    state.requestedOrientation = orientation;
    MatchRequestedSizeToOrientation(state, orientation);
}

int ScreenManagerIPhone::GetScreenOrientation() const
{
    return GetScreenState().screenOrientation;
}

void ScreenManagerIPhone::SetScreenOrientation(int)
{
    PrintConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void CreateScreenManager()
{
    // A second call keeps the existing manager.
    if (GetScreenManagerPtr() != nullptr)
        return;
    SetScreenManager(VELTO_NEW(ScreenManagerIPhone, kMemManager)());
}

void ReleaseScreenManager()
{
    ScreenManager* manager = GetScreenManagerPtr();
    // Cleared before the delete, so that nothing reached from the destructor finds a
    // half-destroyed manager.
    SetScreenManager(nullptr);
    VELTO_DELETE(manager, kMemManager);
}

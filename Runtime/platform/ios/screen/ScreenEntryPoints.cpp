/*
 * Carries screen calls from the app and the player loop to the screen manager and the screen state
 * functions. The Velto functions are called directly; most functions of the first unnamed
 * namespace are reached through the hook tables that InstallScreenManagerHooks fills. The manager
 * is looked up anew on each call that needs it and may be absent: orientation and resolution
 * requests are then reported and dropped, queries give 0 or false, and the cursor calls do
 * nothing.
 */
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenManagerIPhone.h"
#include "Runtime/platform/ios/screen/ScreenState.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <climits>

namespace
{
// Clamps where a plain cast would turn large sizes negative: 2147483648 becomes 2147483647, not
// -2147483648.
int ToSignedSize(unsigned pixels)
{
    return pixels > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(pixels);
}

void SetOrientationAllowed(int orientationBit, bool allowed)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetIsOrientationEnabled(orientationBit, allowed);
    else
        ErrorString("The screen's allowed orientations were set before the screen manager exists");
}

void RequestOrientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestOrientation(orientation);
    else
        ErrorString("A screen orientation was requested before the screen manager exists");
}

// Both out-values are written in either case, so a caller without a manager reads 0 by 0 and not
// stale numbers.
void GetScreenSize(int& width, int& height)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
}

void SetCursorInsideWindow(bool inside)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetCursorInsideWindow(inside);
}

void ReleaseCursorLock()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetLockCursor(false);
}
} // namespace

void VeltoUpdateSurfaceSize(unsigned width, unsigned height, int orientation)
{
    OnUpdateSurfaceSize(width, height, orientation);
}

void VeltoSetRenderingResolution(unsigned width, unsigned height)
{
    SetRenderingResolution(ToSignedSize(width), ToSignedSize(height));
}

namespace
{
/// A size getter's answer into the caller's out-values; null ones are skipped.
void ReadSizeInto(void (*getSize)(uint32_t&, uint32_t&), unsigned* width, unsigned* height)
{
    // The getter takes references, so it needs real variables even when the caller passed null for
    // one or both sizes.
    uint32_t readWidth = 0;
    uint32_t readHeight = 0;
    getSize(readWidth, readHeight);
    if (width != nullptr)
        *width = readWidth;
    if (height != nullptr)
        *height = readHeight;
}
} // namespace

void VeltoGetRequestedResolution(unsigned* width, unsigned* height)
{
    ReadSizeInto(&GetWantedRenderingSize, width, height);
}

void VeltoGetSystemResolution(unsigned* width, unsigned* height)
{
    ReadSizeInto(&GetSurfaceSize, width, height);
}

int VeltoRequestedOrientation()
{
    return GetRequestedScreenOrientation();
}

// False can also mean that there is no manager yet, not just that the orientation is switched off.
bool VeltoIsOrientationAllowed(int orientationBit)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->GetIsOrientationEnabled(orientationBit);
}

void VeltoRequestResolution(unsigned width, unsigned height)
{
    // Printed before the manager is looked up, so a request that is then dropped still shows its
    // size in the log.
    PrintConsole("Requesting Resolution: %ux%u\n", width, height);
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
    {
        ErrorString("A screen resolution was requested before the screen manager exists");
        return;
    }
    screen->RequestResolution(ToSignedSize(width), ToSignedSize(height), true, 0);
}

void SetVeltoOrientationSettingsChangedCallback(void (*callback)())
{
    // The listener is set on the class, not on an instance, so this call needs no existing
    // manager.
    ScreenManager::SetOrientationSettingsListener(callback);
}

// Only stores function addresses: no manager is made here, and a second call stores the same
// values. The manager comes into being when createScreenManager is called through the table.
void InstallScreenManagerHooks()
{
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    subsystems.createScreenManager = &CreateScreenManager;
    subsystems.destroyScreenManager = &ReleaseScreenManager;
    subsystems.getScreenSize = &GetScreenSize;
    subsystems.setCursorInsideWindow = &SetCursorInsideWindow;
    subsystems.releaseCursorLock = &ReleaseCursorLock;
    EngineEntryHooks& entry = GetEngineEntryHooks();
    entry.setOrientationAllowed = &SetOrientationAllowed;
    entry.requestOrientation = &RequestOrientation;
}

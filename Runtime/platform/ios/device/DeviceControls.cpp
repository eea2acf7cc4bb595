/*
 * Inverts the host's idle-timer switch into a may-darken question and setting, and vibrates by
 * playing a system sound.
 */
#include "Runtime/platform/ios/device/DeviceControls.h"

#include "Host/Foundation/HostApplication.h"
#include "Host/Foundation/SystemSounds.h"

bool GetScreenCanDarken()
{
    return !HostFoundation::IsIdleTimerDisabled();
}

void SetScreenCanDarken(bool canDarken)
{
    HostFoundation::SetIdleTimerDisabled(!canDarken);
}

void VibrateDevice()
{
    HostFoundation::PlaySystemSound(HostFoundation::kSystemSoundVibrate);
}

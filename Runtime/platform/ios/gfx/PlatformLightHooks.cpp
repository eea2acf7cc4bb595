/*
 * Lets lights read the current quality level's shadow resolution, or 0 without quality settings.
 */
#include "Runtime/platform/ios/gfx/PlatformLightHooks.h"

#include "Runtime/camera/lights/LightServices.h"
#include "Runtime/player/managers/QualitySettings.h"

namespace
{
int CurrentShadowResolution()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrentLevel().shadowResolution : 0;
}
} // namespace

void InstallLightHooks()
{
    // Starts from the services already set, so the other entries keep their functions.
    LightServices services = GetLightServices();
    services.currentShadowResolution = &CurrentShadowResolution;
    SetLightServices(&services);
}

#include "Runtime/platform/ios/gfx/PlatformRendererHooks.h"

#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/renderers/batching/DynamicBatching.h"

namespace
{
// Before the build settings are loaded the default (batching on) holds.
bool BuildAllowsDynamicBatching()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings == nullptr || settings->enableDynamicBatching;
}
} // namespace

void InstallRendererHooks()
{
    SetDynamicBatchingQuery(&BuildAllowsDynamicBatching);
}

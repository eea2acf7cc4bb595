/*
 * Hands the renderers plain function pointers that look up the player's settings managers anew on
 * every call, so nothing is cached here and a manager that appears later is picked up without
 * installing again. Each query has its own answer for a manager that does not exist yet. The
 * skinning update takes another route, through the player loop's hook table.
 */
#include "Runtime/platform/ios/gfx/PlatformRendererHooks.h"

#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/renderers/batching/DynamicBatching.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/renderers/skinned/SkinningSettings.h"

namespace
{
// Before the build settings are loaded the default (batching on) holds.
bool BuildAllowsDynamicBatching()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings == nullptr || settings->enableDynamicBatching;
}

int QualityBlendWeights()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    // The weight count follows the quality level current at the call; 1 stands in while there are
    // no quality settings.
    return settings != nullptr ? settings->GetCurrentLevel().blendWeights : 1;
}

bool PlayerAllowsGPUSkinning()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Missing settings mean no here, the opposite of the batching query's default.
    return settings != nullptr && settings->gpuSkinning;
}

void UpdateSkinnedMeshes()
{
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
}
} // namespace

void InstallRendererHooks()
{
    SetDynamicBatchingQuery(&BuildAllowsDynamicBatching);
    SkinningSettingsQueries skinning;
    skinning.blendWeights = &QualityBlendWeights;
    skinning.gpuSkinning = &PlayerAllowsGPUSkinning;
    SetSkinningSettingsQueries(skinning);
    GetPlayerSubsystemHooks().updateSkinnedMeshes = &UpdateSkinnedMeshes;
}

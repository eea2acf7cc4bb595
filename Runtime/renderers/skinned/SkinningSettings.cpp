/*
 * Keeps one shared set of query callbacks and answers from them; where a callback is null, the
 * answers are one blend weight, GPU skinning on and game running.
 */
#include "Runtime/renderers/skinned/SkinningSettings.h"

namespace
{
SkinningSettingsQueries g_Queries;
} // namespace

void SetSkinningSettingsQueries(const SkinningSettingsQueries& queries)
{
    g_Queries = queries;
}

int GetQualityBlendWeights()
{
    return g_Queries.blendWeights != nullptr ? g_Queries.blendWeights() : 1;
}

bool IsGPUSkinningEnabled()
{
    return g_Queries.gpuSkinning == nullptr || g_Queries.gpuSkinning();
}

bool IsSkinningGameRunning()
{
    return g_Queries.isGameRunning == nullptr || g_Queries.isGameRunning();
}

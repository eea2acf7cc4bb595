#pragma once
// What skinning needs of the player's settings: the quality level's bones
// per vertex, whether GPU skinning is on, and whether the game runs. The
// layer that owns those settings fills the queries; until then one bone per
// vertex, GPU skinning on, and the game running. Main thread.

struct SkinningSettingsQueries
{
    /// The quality level's blend weights: 1, 2 or 4 bones per vertex.
    int (*blendWeights)() = nullptr;
    /// The player setting "gpuSkinning".
    bool (*gpuSkinning)() = nullptr;
    bool (*isGameRunning)() = nullptr;
};

/// Copied; null members keep their defaults.
void SetSkinningSettingsQueries(const SkinningSettingsQueries& queries);
int GetQualityBlendWeights();
bool IsGPUSkinningEnabled();
bool IsSkinningGameRunning();

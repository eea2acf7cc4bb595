#pragma once
// Where the patches of a heightmap sit: 16 x 16 sample steps each, level 0
// the finest, level `levels` the single root. The errors and height ranges
// are stored level after level, each level row by row along z.

#include <cstddef>

constexpr int kPatchSteps = 16;
constexpr int kPatchSamples = kPatchSteps + 1;
/// Levels above the finest that a heightmap may have: 16 x 2^8 + 1 = 4097 samples a side.
constexpr int kMaxHeightmapLevels = 8;
constexpr int kMaxHeightmapResolution = kPatchSteps * (1 << kMaxHeightmapLevels) + 1;

/// Patches over all levels: (4^(levels + 1) - 1) / 3.
constexpr size_t PatchCountForLevels(int levels)
{
    return ((size_t(1) << (2 * (levels + 1))) - 1) / 3;
}

/// Patches along one side at a level.
constexpr int PatchesPerSide(int levels, int level)
{
    return 1 << (levels - level);
}

/// The index of patch (x, z) of a level in the errors.
constexpr int PatchIndex(int levels, int x, int z, int level)
{
    int index = 0;
    for (int i = 0; i < level; ++i)
        index += 1 << (2 * (levels - i));
    return index + x + z * PatchesPerSide(levels, level);
}

/// Samples a side for a level count: 16 x 2^levels + 1.
constexpr int SamplesForLevels(int levels)
{
    return kPatchSteps * (1 << levels) + 1;
}

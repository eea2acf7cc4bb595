#pragma once
// What changed in a terrain asset: the argument of "OnTerrainChanged".

enum TerrainChangedFlags
{
    kHeightsChanged = 1,
    kTreesChanged = 2,
    /// Heights changed; some patch errors wait for RecomputeDeferredErrors.
    kHeightsChangedLodDeferred = 4,
    /// Prototypes changed or the asset was (re)loaded: rebuild everything.
    kRebuildAll = 8,
    kDetailsChanged = 16,
    kDataDestroyed = 256,
};

using System;

namespace VeltoEngine
{
    /// What changed in a terrain asset: the argument of OnTerrainChanged.
    [Flags]
    public enum TerrainChangedFlags
    {
        /// Heights written with the level of detail updated at once.
        HeightsChanged = 1,
        /// Trees added, removed, re-seated or replaced.
        TreesChanged = 2,
        /// Heights written with the level-of-detail work deferred.
        HeightsChangedDelayLOD = 4,
        /// The asset loaded, or its detail or tree prototypes were replaced or refreshed.
        EverythingChanged = 8,
        /// A detail layer was written.
        DetailsChanged = 16,
        /// The asset is being destroyed.
        DataDestroyed = 256,
    }
}

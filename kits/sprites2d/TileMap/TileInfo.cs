using System;

namespace Pix2dRuntime.TileMap
{
    /// Per sprite id: whether a spawned tile prefab also takes the
    /// prefab's own position.
    [Serializable]
    public class TileInfo
    {
        public string label = "";
        // Kept with the asset for the authoring tools; never read here.
        public int authoringGroup;
        public float authoringWeight;
        public bool usePrefabOffset;
    }
}

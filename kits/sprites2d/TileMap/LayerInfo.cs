using System;
using VeltoEngine;

namespace Pix2dRuntime.TileMap
{
    /// The settings of one layer of a tile map's data; a map's layers are
    /// matched to these records by hash.
    [Serializable]
    public class LayerInfo
    {
        public string name;
        public string sortingLayerName = "";
        public PhysicMaterial physicMaterial;
        public PhysicsMaterial2D physicsMaterial2D;
        public int hash;
        public bool useColor = true;
        public bool generateCollider = true;
        public float z = 0.1f;
        public int objectLayer;
        public int sortingOrder;
        public bool skipRenderAtRuntime;
    }
}

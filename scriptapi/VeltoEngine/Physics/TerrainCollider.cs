using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A collider made from a terrain's heightmap, with capsules for its trees.
    public sealed class TerrainCollider : Collider
    {
        public TerrainData terrainData
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}

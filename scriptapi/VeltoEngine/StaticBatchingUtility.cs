using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Merges the meshes of renderers that do not move into a few combined
    /// meshes, so each batch draws from one vertex and index buffer while
    /// every renderer keeps drawing its own part.
    public sealed class StaticBatchingUtility
    {
        /// Every game object under root (or in memory, without a root).
        public static void Combine(GameObject staticBatchRoot)
        {
            StaticBatchBuilder.Combine(staticBatchRoot);
        }

        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            StaticBatchBuilder.Combine(gos, staticBatchRoot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Mesh InternalCombineVertices(MeshSubsetCombineUtility.MeshInstance[] meshes,
                                                            string meshName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void InternalCombineIndices(MeshSubsetCombineUtility.SubMeshInstance[] submeshes,
                                                           Mesh combinedMesh);
    }
}

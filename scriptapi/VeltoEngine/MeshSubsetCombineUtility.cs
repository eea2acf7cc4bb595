namespace VeltoEngine
{
    /// The records of one static batch handed to the engine.
    internal class MeshSubsetCombineUtility
    {
        public struct MeshInstance
        {
            public int meshInstanceID;
            /// The renderer's local-to-world matrix in the root's space.
            public Matrix4x4 transform;
            public Vector4 lightmapTilingOffset;
        }

        public struct SubMeshInstance
        {
            public int meshInstanceID;
            /// The first vertex of its mesh inside the batch.
            public int vertexOffset;
            public int gameObjectInstanceID;
            public int subMeshIndex;
            public Matrix4x4 transform;
        }
    }
}

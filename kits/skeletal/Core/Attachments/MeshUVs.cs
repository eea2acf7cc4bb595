namespace Sinew
{
    /// The texture coordinates of a mesh from its region coordinates, shared
    /// by the mesh and the skinned mesh.
    static class MeshUVs
    {
        public static float[] Update(float[] uvs, float[] regionUVs, float u, float v, float u2, float v2, bool rotate)
        {
            float width = u2 - u, height = v2 - v;
            if (uvs == null || uvs.Length != regionUVs.Length)
                uvs = new float[regionUVs.Length];
            for (int i = 0, n = regionUVs.Length; i < n; i += 2)
            {
                if (rotate)
                {
                    uvs[i] = u + regionUVs[i + 1] * width;
                    uvs[i + 1] = v + height - regionUVs[i] * height;
                }
                else
                {
                    uvs[i] = u + regionUVs[i] * width;
                    uvs[i + 1] = v + regionUVs[i + 1] * height;
                }
            }
            return uvs;
        }
    }
}

using System;
using VeltoEngine;

namespace ObjectTests
{
    /// Meshes, materials and property blocks made, filled, read back and
    /// destroyed round after round, with garbage between the calls so the
    /// collector runs (and moves young objects) while the engine holds data
    /// of the arrays it was given. Answers the first mismatch, or "ok".
    public static class GcStress
    {
        static object[] s_Garbage = new object[64];

        static void Churn(int round)
        {
            for (int i = 0; i < s_Garbage.Length; ++i)
                s_Garbage[i] = new byte[256 + (round + i) % 512];
        }

        public static string Run(int rounds, int vertexCount, string shaderText)
        {
            int colorID = Shader.PropertyToID("_Color");
            for (int round = 0; round < rounds; ++round)
            {
                Vector3[] vertices = new Vector3[vertexCount];
                Color32[] colors = new Color32[vertexCount];
                Vector2[] uv = new Vector2[vertexCount];
                int[] triangles = new int[(vertexCount - 2) * 3];
                for (int v = 0; v < vertexCount; ++v)
                {
                    vertices[v] = new Vector3(v, round, -v);
                    colors[v] = new Color32((byte)v, (byte)round, (byte)(v + round), 255);
                    uv[v] = new Vector2(v * 0.5f, round);
                }
                for (int t = 0; t < vertexCount - 2; ++t)
                {
                    triangles[t * 3] = 0;
                    triangles[t * 3 + 1] = t + 1;
                    triangles[t * 3 + 2] = t + 2;
                }
                Mesh mesh = new Mesh();
                mesh.name = "stress " + round;
                mesh.vertices = vertices;
                Churn(round);
                mesh.colors32 = colors;
                mesh.uv = uv;
                Churn(round);
                mesh.triangles = triangles;

                Material material = new Material(shaderText);
                material.SetColor("_Color", new Color(round / 255f, 0.5f, 0.25f, 1f));
                Churn(round);
                material.SetColor(colorID, new Color(0.25f, round / 255f, 0.5f, 1f));
                MaterialPropertyBlock block = new MaterialPropertyBlock();
                block.AddColor(colorID, Color.green);
                block.AddVector("_Offset", new Vector4(round, 1f, 2f, 3f));

                Vector3[] readVertices = mesh.vertices;
                Churn(round);
                Color32[] readColors = mesh.colors32;
                Vector2[] readUv = mesh.uv;
                int[] readTriangles = mesh.triangles;
                if (readVertices.Length != vertexCount || readColors.Length != vertexCount ||
                    readUv.Length != vertexCount || readTriangles.Length != triangles.Length)
                    return "round " + round + ": lengths";
                for (int v = 0; v < vertexCount; ++v)
                {
                    if (readVertices[v] != vertices[v] || readColors[v].b != colors[v].b || readUv[v] != uv[v])
                        return "round " + round + ": vertex " + v;
                }
                for (int i = 0; i < triangles.Length; ++i)
                {
                    if (readTriangles[i] != triangles[i])
                        return "round " + round + ": index " + i;
                }
                Color color = material.GetColor(colorID);
                if (Math.Abs(color.g - round / 255f) > 1e-6f || material.GetColor("_Color") != color)
                    return "round " + round + ": colour";
                if (mesh.name != "stress " + round)
                    return "round " + round + ": name";

                VeltoEngine.Object.DestroyImmediate(mesh);
                VeltoEngine.Object.DestroyImmediate(material);
                if (mesh != null || material != null)
                    return "round " + round + ": alive after destruction";
                block.Clear();
                if (round % 8 == 7)
                {
                    GC.Collect();
                    GC.WaitForPendingFinalizers();
                }
            }
            s_Garbage = new object[64];
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return "ok";
        }
    }
}

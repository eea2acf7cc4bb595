using System;
using System.Collections.Generic;
using VeltoEngine;

namespace VeltoBench
{
    /// The terrain kit's build in the embedded runtime: a path terrain of
    /// 1,000 points (open, ClosedFill, 4 subdivisions, a centre row) rebuilt
    /// with its 2D collider, against assigning arrays of the same sizes to a
    /// mesh and a polygon collider; and an endless terrain's rebuild.
    public static class TerrainBuild
    {
        static Ridge2DT_PathTerrain s_Terrain;
        static Ridge2DT_EndlessTerrain s_Endless;
        static Mesh s_BareMesh;
        static PolygonCollider2D s_BareCollider;
        static Vector3[] s_Vertices;
        static Vector2[] s_Uvs;
        static Color[] s_Colors;
        static int[] s_Triangles;
        static Vector2[][] s_Paths;

        public static void Setup(string shaderText, int points)
        {
            Ridge2DT_TerrainMaterial material = new GameObject("material").AddComponent<Ridge2DT_TerrainMaterial>();
            material.fillMaterial = new Material(shaderText);
            material.rectsInPixels = false;
            material.segmentDescriptions[0].bodyRects = new Rect[] { new Rect(0, 0, 0.5f, 1), new Rect(0.5f, 0, 0.5f, 1) };
            GameObject holder = new GameObject("terrain");
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            Ridge2D_Path path = holder.AddComponent<Ridge2D_Path>();
            for (int i = 0; i < points; i++)
                path.Add(new Vector2(i * 0.5f, Mathf.Sin(i * 0.3f) * 2 + Mathf.Sin(i * 0.05f) * 5));
            s_Terrain = holder.AddComponent<Ridge2DT_PathTerrain>();
            s_Terrain.terrainMaterial = material;
            s_Terrain.edgeSubdivisions = 4;
            s_Terrain.centerRow = true;
            s_Terrain.fillMode = Ridge2DT_FillMode.ClosedFill;
            Build();
            Mesh mesh = holder.GetComponent<MeshFilter>().sharedMesh;
            s_Vertices = mesh.vertices;
            s_Uvs = mesh.uv;
            s_Colors = mesh.colors;
            s_Triangles = mesh.triangles;
            PolygonCollider2D collider = holder.GetComponent<PolygonCollider2D>();
            s_Paths = new Vector2[collider.pathCount][];
            for (int i = 0; i < s_Paths.Length; i++)
                s_Paths[i] = collider.GetPath(i);
            GameObject bare = new GameObject("bare");
            s_BareMesh = new Mesh();
            s_BareCollider = bare.AddComponent<PolygonCollider2D>();

            GameObject endless = new GameObject("endless");
            endless.AddComponent<MeshFilter>();
            endless.AddComponent<MeshRenderer>();
            endless.AddComponent<Ridge2D_Path>();
            Ridge2DT_PathTerrain ground = endless.AddComponent<Ridge2DT_PathTerrain>();
            ground.terrainMaterial = material;
            s_Endless = endless.AddComponent<Ridge2DT_EndlessTerrain>();
            s_Endless.terrain = ground;
            for (int i = 0; i < s_Endless.vertexCount; i++)
            {
                s_Endless.firstHeights.Add(2 + i % 3);
                s_Endless.secondHeights.Add(2 + i % 3);
            }
        }

        public static int VertexCount() { return s_Vertices.Length; }
        public static int TriangleIndexCount() { return s_Triangles.Length; }

        /// The fill outline as x, y pairs, for the direct tessellator call.
        public static float[] FillOutline()
        {
            List<Vector2> points = s_Terrain.GetComponent<Ridge2D_Path>().GetVerts();
            float[] xy = new float[points.Count * 2];
            for (int i = 0; i < points.Count; i++)
            {
                xy[2 * i] = points[i].x;
                xy[2 * i + 1] = points[i].y;
            }
            return xy;
        }

        public static void Build()
        {
            s_Terrain.RebuildFromPath(true);
            s_Terrain.RecreateCollider();
        }

        public static void Bare()
        {
            s_BareMesh.Clear(true);
            s_BareMesh.vertices = (Vector3[])s_Vertices.Clone();
            s_BareMesh.uv = (Vector2[])s_Uvs.Clone();
            s_BareMesh.triangles = (int[])s_Triangles.Clone();
            s_BareMesh.colors = (Color[])s_Colors.Clone();
            s_BareMesh.RecalculateBounds();
            s_BareCollider.pathCount = s_Paths.Length;
            for (int i = 0; i < s_Paths.Length; i++)
                s_BareCollider.SetPath(i, (Vector2[])s_Paths[i].Clone());
        }

        public static void EndlessRebuild()
        {
            s_Endless.Rebuild();
        }

        /// Managed bytes one build allocates, informative.
        public static long BytesPerBuild()
        {
            long before = GC.GetTotalMemory(false);
            Build();
            return GC.GetTotalMemory(false) - before;
        }
    }
}

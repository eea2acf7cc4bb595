using System.Collections.Generic;
using VeltoEngine;

namespace Course
{
    /// Builds the course ground's mesh (its grass strip and the earth below)
    /// from the ground's path once the course is placed; the course's own
    /// edge collider stays what the rider rides on.
    ///
    /// The path terrain builds the whole course as one mesh, which the
    /// camera never culls: every frame drew the thousands of triangles of a
    /// course of which a screen shows a few dozen. So the built mesh is cut
    /// into pieces ChunkWidth units wide, each a renderer of its own under
    /// the ground (same layer and materials), and the ground's own renderer
    /// is switched off. Each triangle goes to the piece of its middle, in
    /// its order; each piece keeps the whole mesh's depth range, so the
    /// pieces sort with the rest of the course as the ground did, the earth
    /// of every piece before the grass of any. At 64 units a piece's grass
    /// (a quad a unit, four corners each) keeps within the vertices the
    /// renderer merges into one batch, so the pieces in view draw their
    /// grass in one call, as their earth: at 128 each piece drew its own.
    public class CourseGround : MonoBehaviour
    {
        public const float ChunkWidth = 64f;
        public const string ChunkName = "GroundChunk";

        readonly List<Mesh> m_Chunks = new List<Mesh>();

        void Start()
        {
            Ridge2DT_PathTerrain terrain = GetComponent<Ridge2DT_PathTerrain>();
            if (terrain == null)
            {
                Debug.LogError("CourseGround on " + gameObject.name + " has no path terrain to build", this);
                return;
            }
            terrain.RebuildFromPath(false);
            MeshFilter filter = GetComponent<MeshFilter>();
            MeshRenderer whole = GetComponent<MeshRenderer>();
            if (filter != null && filter.sharedMesh != null && whole != null && whole.enabled)
                Split(filter.sharedMesh, whole);
        }

        void OnDestroy()
        {
            foreach (Mesh chunk in m_Chunks)
                Destroy(chunk);
            m_Chunks.Clear();
        }

        /// The pieces of mesh, drawn in place of the ground's renderer.
        void Split(Mesh mesh, MeshRenderer whole)
        {
            Vector3[] vertices = mesh.vertices;
            if (vertices.Length == 0)
                return;
            Vector2[] uv = mesh.uv;
            Color[] colors = mesh.colors;
            Vector3[] normals = mesh.normals;
            Bounds bounds = mesh.bounds;
            int subMeshes = mesh.subMeshCount;
            int[][] triangles = new int[subMeshes][];
            for (int s = 0; s < subMeshes; s++)
                triangles[s] = mesh.GetTriangles(s);
            float left = bounds.min.x;
            int count = Mathf.Max(1, Mathf.CeilToInt(bounds.size.x / ChunkWidth));
            // Per piece and sub-mesh, the triangles' first indices.
            List<int>[,] picked = new List<int>[count, subMeshes];
            for (int s = 0; s < subMeshes; s++)
            {
                int[] t = triangles[s];
                for (int k = 0; k + 2 < t.Length; k += 3)
                {
                    float middle = (vertices[t[k]].x + vertices[t[k + 1]].x + vertices[t[k + 2]].x) / 3f;
                    int c = Mathf.Clamp(Mathf.FloorToInt((middle - left) / ChunkWidth), 0, count - 1);
                    if (picked[c, s] == null)
                        picked[c, s] = new List<int>();
                    picked[c, s].Add(k);
                }
            }
            int[] remap = new int[vertices.Length];
            for (int c = 0; c < count; c++)
            {
                for (int i = 0; i < remap.Length; i++)
                    remap[i] = -1;
                List<int> used = new List<int>();
                int[][] pieces = new int[subMeshes][];
                bool any = false;
                for (int s = 0; s < subMeshes; s++)
                {
                    List<int> firsts = picked[c, s];
                    pieces[s] = new int[firsts == null ? 0 : firsts.Count * 3];
                    if (firsts == null)
                        continue;
                    any = true;
                    for (int f = 0; f < firsts.Count; f++)
                        for (int j = 0; j < 3; j++)
                        {
                            int old = triangles[s][firsts[f] + j];
                            if (remap[old] < 0)
                            {
                                remap[old] = used.Count;
                                used.Add(old);
                            }
                            pieces[s][f * 3 + j] = remap[old];
                        }
                }
                if (any)
                    AddChunk(Pick(vertices, used), uv.Length == vertices.Length ? Pick(uv, used) : null,
                             colors.Length == vertices.Length ? Pick(colors, used) : null,
                             normals.Length == vertices.Length ? Pick(normals, used) : null, pieces, bounds, whole);
            }
            whole.enabled = false;
        }

        static T[] Pick<T>(T[] values, List<int> used)
        {
            T[] picked = new T[used.Count];
            for (int i = 0; i < picked.Length; i++)
                picked[i] = values[used[i]];
            return picked;
        }

        void AddChunk(Vector3[] vertices, Vector2[] uv, Color[] colors, Vector3[] normals, int[][] pieces,
                      Bounds whole, MeshRenderer source)
        {
            Mesh mesh = new Mesh();
            mesh.name = ChunkName;
            mesh.vertices = vertices;
            if (uv != null)
                mesh.uv = uv;
            if (colors != null)
                mesh.colors = colors;
            if (normals != null)
                mesh.normals = normals;
            mesh.subMeshCount = pieces.Length;
            for (int s = 0; s < pieces.Length; s++)
                mesh.SetTriangles(pieces[s], s);
            mesh.RecalculateBounds();
            Bounds own = mesh.bounds;
            own.SetMinMax(new Vector3(own.min.x, own.min.y, whole.min.z), new Vector3(own.max.x, own.max.y, whole.max.z));
            mesh.bounds = own;
            m_Chunks.Add(mesh);
            GameObject chunk = new GameObject(ChunkName);
            chunk.layer = gameObject.layer;
            chunk.transform.parent = transform;
            chunk.transform.localPosition = Vector3.zero;
            chunk.transform.localRotation = Quaternion.identity;
            chunk.transform.localScale = Vector3.one;
            chunk.AddComponent<MeshFilter>().sharedMesh = mesh;
            MeshRenderer renderer = chunk.AddComponent<MeshRenderer>();
            renderer.sharedMaterials = source.sharedMaterials;
            renderer.castShadows = false;
            renderer.receiveShadows = false;
            renderer.sortingLayerID = source.sortingLayerID;
            renderer.sortingOrder = source.sortingOrder;
        }
    }
}

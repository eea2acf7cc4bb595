using System;
using System.Globalization;
using System.Text;
using VeltoEngine;

namespace ObjectTests
{
    /// What the mesh and renderer tests ask of the script API, each probe
    /// answering in a line of text.
    public static class Probes
    {
        internal static string F(float value)
        {
            return value.ToString("0.####", CultureInfo.InvariantCulture);
        }

        internal static string V(Vector3 v)
        {
            return "(" + F(v.x) + ", " + F(v.y) + ", " + F(v.z) + ")";
        }

        static string C(Color32 c)
        {
            return "(" + c.r + ", " + c.g + ", " + c.b + ", " + c.a + ")";
        }

        internal static string C(Color c)
        {
            return "(" + F(c.r) + ", " + F(c.g) + ", " + F(c.b) + ", " + F(c.a) + ")";
        }

        static string Ints(int[] values)
        {
            StringBuilder text = new StringBuilder("[");
            for (int i = 0; i < values.Length; ++i)
                text.Append(i == 0 ? "" : " ").Append(values[i]);
            return text.Append("]").ToString();
        }

        /// The exception an action throws, as "Type 'message'", or "none".
        public static string Thrown(Action action)
        {
            try
            {
                action();
                return "none";
            }
            catch (Exception e)
            {
                return e.GetType().Name + " '" + e.Message + "'";
            }
        }

        /// A quad of four vertices in the xy plane, two triangles.
        public static Mesh Quad(float size)
        {
            Mesh mesh = new Mesh();
            mesh.name = "quad";
            mesh.vertices = new Vector3[] {
                new Vector3(0, 0, 0), new Vector3(size, 0, 0), new Vector3(size, size, 0), new Vector3(0, size, 0) };
            mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            return mesh;
        }

        public static string DeadReceivers(Mesh destroyed, Mesh wrongClass)
        {
            Mesh none = null;
            return Thrown(() => { int n = destroyed.vertexCount; }) + " " +
                   Thrown(() => destroyed.RecalculateBounds()) + " " +
                   Thrown(() => { Vector3[] v = wrongClass.vertices; }) + " " +
                   Thrown(() => wrongClass.Clear()) + " " +
                   Thrown(() => { int n = none.vertexCount; }).Split(' ')[0];
        }

        public static string BuiltMesh()
        {
            Mesh mesh = Quad(2f);
            mesh.colors32 = new Color32[] {
                new Color32(255, 0, 128, 255), new Color32(1, 2, 3, 4), new Color32(0, 0, 0, 0), new Color32(9, 9, 9, 9) };
            Vector3[] vertices = mesh.vertices;
            Color[] colors = mesh.colors;
            return mesh.vertexCount + " " + V(vertices[2]) + " " + mesh.uv[2].x + " " + Ints(mesh.triangles) + " " +
                   C(mesh.colors32[1]) + " " + C(colors[0]) + " " + mesh.normals.Length + " " + mesh.tangents.Length +
                   " " + mesh.uv2.Length + " " + (mesh.normals != null) + " " + mesh.isReadable + " " +
                   mesh.subMeshCount + " " + mesh.GetTopology(0);
        }

        public static string ColorConversion()
        {
            Mesh mesh = Quad(1f);
            Color c = new Color(-0.5f, 0.5f, 1f, 2f);
            mesh.colors = new Color[] { c, c, c, c };
            return C(mesh.colors32[3]);
        }

        public static string ChannelLengths()
        {
            Mesh mesh = Quad(1f);
            mesh.normals = new Vector3[3];
            mesh.uv2 = new Vector2[] { Vector2.one, Vector2.one, Vector2.one, Vector2.one };
            string afterUv2 = mesh.uv2.Length + " " + mesh.uv.Length;
            mesh.uv2 = new Vector2[0];
            return mesh.normals.Length + " " + afterUv2 + " " + mesh.uv2.Length;
        }

        public static string Bounds()
        {
            Mesh mesh = Quad(2f);
            string first = V(mesh.bounds.center) + V(mesh.bounds.extents);
            mesh.vertices = new Vector3[] {
                new Vector3(0, 0, 0), new Vector3(4, 0, 0), new Vector3(4, 4, 0), new Vector3(0, 4, 0) };
            string sameCount = V(mesh.bounds.extents);
            mesh.RecalculateBounds();
            string recalculated = V(mesh.bounds.extents);
            mesh.vertices = new Vector3[] {
                new Vector3(0, 0, 0), new Vector3(6, 0, 0), new Vector3(6, 6, 0), new Vector3(0, 6, 0), Vector3.zero };
            string otherCount = V(mesh.bounds.extents);
            mesh.bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 2, 2));
            return first + " " + sameCount + " " + recalculated + " " + otherCount + " " + V(mesh.bounds.center);
        }

        public static string Unreadable(Mesh mesh)
        {
            int before = mesh.uv.Length;
            Vector3[] vertices = mesh.vertices;
            mesh.uv = new Vector2[] { Vector2.one, Vector2.one, Vector2.one, Vector2.one };
            mesh.MarkDynamic();
            mesh.colors32 = new Color32[0];
            int[] triangles = mesh.triangles;
            mesh.SetTriangleStrip(new int[] { 0, 1, 2, 3 }, 0);
            mesh.RecalculateNormals();
            return vertices.Length + " " + triangles.Length + " " + before + " " + mesh.isReadable + " " + mesh.vertexCount +
                   " " + mesh.GetIndices(0).Length + " " + mesh.GetTriangleStrip(0).Length;
        }

        public static string Submeshes()
        {
            Mesh mesh = Quad(1f);
            mesh.subMeshCount = -1;
            mesh.subMeshCount = int.MaxValue;
            string kept = mesh.subMeshCount.ToString();
            MeshTopology outside = mesh.GetTopology(1);
            mesh.subMeshCount = 2;
            mesh.SetTriangles(new int[] { 0, 2, 3 }, 1);
            mesh.SetIndices(new int[] { 0, 1, 1, 2 }, MeshTopology.Lines, 0);
            string parts = Ints(mesh.GetIndices(0)) + " " + mesh.GetTopology(0) + " " + Ints(mesh.GetTriangles(1)) + " " +
                           Ints(mesh.triangles);
            mesh.triangles = new int[0];
            string cleared = mesh.subMeshCount + " " + mesh.triangles.Length;
            mesh.SetTriangleStrip(new int[] { 0, 1, 2, 3 }, 0);
            string strip = Ints(mesh.triangles) + " " + Ints(mesh.GetTriangleStrip(0));
            mesh.SetTriangles(new int[] { 0, 1, 7 }, 0);
            mesh.Clear();
            return kept + " " + outside + " " + parts + " " + cleared + " " + strip + " " + mesh.vertexCount + " " +
                   mesh.subMeshCount;
        }

        public static string BlendShapes()
        {
            Mesh mesh = Quad(1f);
            return mesh.blendShapeCount + " " + mesh.GetBlendShapeIndex("smile") + " " +
                   Thrown(() => mesh.GetBlendShapeName(-1)) + " " + Thrown(() => mesh.GetBlendShapeName(0));
        }

        public static string SkinAndPoses()
        {
            Mesh mesh = Quad(1f);
            string none = mesh.boneWeights.Length + " " + mesh.bindposes.Length;
            BoneWeight w = new BoneWeight();
            w.boneIndex0 = 1;
            w.weight0 = 0.25f;
            w.boneIndex3 = 3;
            w.weight3 = 0.75f;
            mesh.boneWeights = new BoneWeight[] { w, w, w, w };
            mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity, Matrix4x4.Scale(new Vector3(2, 2, 2)) };
            BoneWeight back = mesh.boneWeights[2];
            return none + " " + mesh.boneWeights.Length + " " + back.boneIndex3 + " " + F(back.weight3) + " " +
                   mesh.bindposes.Length + " " + F(mesh.bindposes[1].m11);
        }

        public static string BoneWeightEquality()
        {
            BoneWeight a = new BoneWeight();
            a.boneIndex0 = 1; a.boneIndex1 = 2; a.weight0 = 0.5f; a.weight1 = 0.5f;
            BoneWeight near = a;
            near.weight1 = 0.500001f;
            BoneWeight otherBone = a;
            otherBone.boneIndex1 = 5;
            return (a == near) + " " + a.Equals(near) + " " + (a == otherBone) + " " + a.Equals(otherBone) + " " +
                   a.Equals((object)a) + " " + a.Equals("a") + " " + new BoneWeight().GetHashCode();
        }

        public static string Combine(Mesh destroyed)
        {
            CombineInstance empty = new CombineInstance();
            string defaults = (empty.mesh == null) + " " + empty.subMeshIndex + " " + (empty.transform == new Matrix4x4());
            CombineInstance gone = new CombineInstance();
            gone.mesh = destroyed;
            CombineInstance[] parts = new CombineInstance[3];
            parts[0].mesh = Quad(1f);
            parts[0].transform = Matrix4x4.identity;
            parts[1].mesh = Quad(1f);
            parts[1].transform = Matrix4x4.TRS(new Vector3(10, 0, 0), Quaternion.identity, Vector3.one);
            parts[2] = gone;
            // The element's mesh is kept by instance ID: destroying it after
            // filling the element leaves nothing for the combine step to read.
            CombineInstance late = new CombineInstance();
            late.mesh = Quad(1f);
            late.transform = Matrix4x4.identity;
            Mesh doomed = late.mesh;
            VeltoEngine.Object.DestroyImmediate(doomed);
            CombineInstance[] withLate = new CombineInstance[] { parts[0], late };
            Mesh target = new Mesh();
            target.CombineMeshes(parts);
            Mesh second = new Mesh();
            second.CombineMeshes(withLate, false);
            return defaults + " " + (gone.mesh == null) + " " + target.vertexCount + " " + F(target.bounds.max.x) + " " +
                   target.triangles.Length + " " + second.vertexCount;
        }
    }
}

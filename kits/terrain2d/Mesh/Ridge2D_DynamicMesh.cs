using System;
using System.Collections.Generic;
using VeltoEngine;

/// Collects a mesh's channels while it is generated and writes them into an
/// engine Mesh in one step. Every AddVertex keeps the channels equally long.
public class Ridge2D_DynamicMesh
{
    public List<Vector3> verts = new List<Vector3>();
    public List<int> indices = new List<int>();
    public List<Vector2> uvs = new List<Vector2>();
    public List<Color> colors = new List<Color>();
    /// Created by the first vertex that carries a second uv.
    public List<Vector2> uv2s;
    /// Kept in step only while non-empty.
    public List<Vector4> tangents = new List<Vector4>();
    public List<Vector3> normals = new List<Vector3>();
    public Color color = Color.white;

    public int VertCount
    {
        get { return verts.Count; }
    }

    public void Clear()
    {
        verts.Clear();
        indices.Clear();
        uvs.Clear();
        colors.Clear();
        tangents.Clear();
        normals.Clear();
        if (Application.isEditor)
            uv2s = null;
        else if (uv2s != null)
            uv2s.Clear();
        color = Color.white;
    }

    int Append(Vector3 position, Vector2 uv, bool hasUv2, Vector2 uv2)
    {
        if (hasUv2 && uv2s == null)
        {
            uv2s = new List<Vector2>(verts.Count + 1);
            for (int i = 0; i < verts.Count; i++)
                uv2s.Add(Vector2.zero);
        }
        verts.Add(position);
        uvs.Add(uv);
        colors.Add(color);
        if (uv2s != null)
            uv2s.Add(hasUv2 ? uv2 : Vector2.zero);
        if (normals.Count > 0)
            normals.Add(new Vector3(0, 0, 1));
        if (tangents.Count > 0)
            tangents.Add(new Vector4(1, 0, 0, 1));
        return verts.Count - 1;
    }

    public int AddVertex(float x, float y, float z) { return Append(new Vector3(x, y, z), Vector2.zero, false, Vector2.zero); }
    public int AddVertex(float x, float y, float z, float u, float v) { return Append(new Vector3(x, y, z), new Vector2(u, v), false, Vector2.zero); }
    public int AddVertex(float x, float y, float z, float u, float v, float su, float sv)
    {
        return Append(new Vector3(x, y, z), new Vector2(u, v), true, new Vector2(su, sv));
    }
    public int AddVertex(Vector3 position) { return Append(position, Vector2.zero, false, Vector2.zero); }
    public int AddVertex(Vector3 position, Vector2 uv) { return Append(position, uv, false, Vector2.zero); }
    public int AddVertex(Vector3 position, Vector2 uv, Vector2 uv2) { return Append(position, uv, true, uv2); }
    public int AddVertex(float x, float y, float z, Vector2 uv) { return Append(new Vector3(x, y, z), uv, false, Vector2.zero); }
    public int AddVertex(float x, float y, float z, Vector2 uv, Vector2 uv2) { return Append(new Vector3(x, y, z), uv, true, uv2); }

    public void AddFace(int a, int b, int c)
    {
        indices.Add(a);
        indices.Add(b);
        indices.Add(c);
    }

    /// The quad a, b, c, d as the triangles (c, b, a) and (d, c, a).
    public void AddFace(int a, int b, int c, int d)
    {
        Ridge2D_MeshOps.AddQuad(indices, a, b, c, d);
    }

    static float Round3(float v)
    {
        return (float)Math.Round((double)v, 3, MidpointRounding.ToEven);
    }

    /// Rounds the positions to 3 decimals (kept in verts too) and writes every channel.
    public void Build(ref Mesh mesh, bool computeTangents)
    {
        for (int i = 0; i < verts.Count; i++)
        {
            Vector3 v = verts[i];
            verts[i] = new Vector3(Round3(v.x), Round3(v.y), Round3(v.z));
        }
        mesh.Clear(true);
        mesh.vertices = verts.ToArray();
        mesh.uv = uvs.ToArray();
        mesh.triangles = indices.ToArray();
        mesh.colors = colors.ToArray();
        mesh.normals = normals.ToArray();
        mesh.tangents = tangents.ToArray();
        if (uv2s != null)
            mesh.uv2 = uv2s.ToArray();
        if (normals.Count == 0)
            mesh.RecalculateNormals();
        if (computeTangents && tangents.Count == 0)
            RecalculateTangents(mesh);
        else
            mesh.tangents = null;
        mesh.RecalculateBounds();
    }

    /// Turns an outline (the first VertCount vertices, in order) into a slab
    /// of the given thickness, centred on its old z.
    public void ExtrudeZ(float depth, bool invert)
    {
        Ridge2D_MeshOps.ExtrudeZ(verts, indices, uvs, colors, depth, invert);
    }

    public void RemoveFaces(Vector3 direction, float maxDegrees)
    {
        Ridge2D_MeshOps.RemoveFaces(verts, indices, direction, maxDegrees);
    }

    public int[] GetIndices(int start)
    {
        return Ridge2D_MeshOps.GetIndices(indices, start);
    }

    /// Per-vertex tangents accumulated per triangle (Lengyel's method).
    public void RecalculateTangents(Mesh mesh)
    {
        int[] triangles = mesh.triangles;
        Vector3[] positions = mesh.vertices;
        Vector2[] uv = mesh.uv;
        Vector3[] meshNormals = mesh.normals;
        int count = positions.Length;
        Vector3[] s = new Vector3[count];
        Vector3[] t = new Vector3[count];
        Vector4[] result = new Vector4[count];
        for (int k = 0; k + 2 < triangles.Length; k += 3)
        {
            int i1 = triangles[k], i2 = triangles[k + 1], i3 = triangles[k + 2];
            Vector3 p1 = positions[i1], p2 = positions[i2], p3 = positions[i3];
            Vector2 w1 = uv[i1], w2 = uv[i2], w3 = uv[i3];
            float x1 = p2.x - p1.x, x2 = p3.x - p1.x;
            float y1 = p2.y - p1.y, y2 = p3.y - p1.y;
            float z1 = p2.z - p1.z, z2 = p3.z - p1.z;
            float s1 = w2.x - w1.x, s2 = w3.x - w1.x;
            float t1 = w2.y - w1.y, t2 = w3.y - w1.y;
            double r = 1.0 / ((double)s1 * t2 - (double)s2 * t1);
            Vector3 sdir = new Vector3((float)((t2 * x1 - t1 * x2) * r), (float)((t2 * y1 - t1 * y2) * r),
                                       (float)((t2 * z1 - t1 * z2) * r));
            Vector3 tdir = new Vector3((float)((s1 * x2 - s2 * x1) * r), (float)((s1 * y2 - s2 * y1) * r),
                                       (float)((s1 * z2 - s2 * z1) * r));
            s[i1] += sdir;
            s[i2] += sdir;
            s[i3] += sdir;
            t[i1] += tdir;
            t[i2] += tdir;
            t[i3] += tdir;
        }
        for (int i = 0; i < count; i++)
        {
            Vector3 n = meshNormals[i];
            Vector3 u = s[i];
            Vector3.OrthoNormalize(ref n, ref u);
            float w = Vector3.Dot(Vector3.Cross(n, u), t[i]) < 0 ? -1 : 1;
            result[i] = new Vector4(u.x, u.y, u.z, w);
        }
        mesh.tangents = result;
    }
}

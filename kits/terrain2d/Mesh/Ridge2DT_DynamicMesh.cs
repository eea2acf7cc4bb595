using System.Collections.Generic;
using VeltoEngine;

/// The reduced mesh builder: positions, uvs, colours and triangles only, and
/// a Build that writes positions as they are and always recalculates normals.
public class Ridge2DT_DynamicMesh
{
    public List<Vector3> verts = new List<Vector3>();
    public List<int> indices = new List<int>();
    public List<Vector2> uvs = new List<Vector2>();
    public List<Color> colors = new List<Color>();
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
        color = Color.white;
    }

    public int AddVertex(float x, float y, float z) { return AddVertex(new Vector3(x, y, z), Vector2.zero); }
    public int AddVertex(float x, float y, float z, float u, float v) { return AddVertex(new Vector3(x, y, z), new Vector2(u, v)); }
    public int AddVertex(float x, float y, float z, Vector2 uv) { return AddVertex(new Vector3(x, y, z), uv); }
    public int AddVertex(Vector3 position) { return AddVertex(position, Vector2.zero); }

    public int AddVertex(Vector3 position, Vector2 uv)
    {
        verts.Add(position);
        uvs.Add(uv);
        colors.Add(color);
        return verts.Count - 1;
    }

    public void AddFace(int a, int b, int c)
    {
        indices.Add(a);
        indices.Add(b);
        indices.Add(c);
    }

    public void AddFace(int a, int b, int c, int d)
    {
        AddFace(c, b, a);
        AddFace(d, c, a);
    }

    public int[] GetIndices(int start)
    {
        int[] result = new int[indices.Count - start];
        indices.CopyTo(start, result, 0, result.Length);
        return result;
    }

    public void RemoveFaces(Vector3 direction, float maxDegrees)
    {
        int k = 0;
        while (k + 2 < indices.Count)
        {
            Vector3 a = verts[indices[k]], b = verts[indices[k + 1]], c = verts[indices[k + 2]];
            Vector3 n = Vector3.Cross(b - a, c - a);
            n = n.magnitude > 1e-5f ? n / n.magnitude : Vector3.zero;
            if (Vector3.Angle(n, direction) < maxDegrees)
                indices.RemoveRange(k, 3);
            else
                k += 3;
        }
    }

    public void ExtrudeZ(float depth, bool invert)
    {
        int n = verts.Count;
        if (n == 0)
            return;
        int m = indices.Count;
        uvs.AddRange(uvs.ToArray());
        colors.AddRange(colors.ToArray());
        Vector3 offset = new Vector3(0, 0, depth);
        for (int i = 0; i < n; i++)
            verts[i] -= offset / 2;
        for (int i = 0; i < n; i++)
            verts.Add(verts[i] + offset);
        for (int k = 0; k < m; k += 3)
            AddFace(indices[k + 2] + n, indices[k + 1] + n, indices[k] + n);
        for (int j = 0; j < n - 1; j++)
        {
            if (invert)
                AddFace(j, j + n, j + n + 1, j + 1);
            else
                AddFace(j + 1, j + n + 1, j + n, j);
        }
        if (invert)
            AddFace(n - 1, 2 * n - 1, n, 0);
        else
            AddFace(0, n, 2 * n - 1, n - 1);
    }

    public void RecalculateTangents(Mesh mesh)
    {
        new Ridge2D_DynamicMesh().RecalculateTangents(mesh);
    }

    public void Build(ref Mesh mesh, bool computeTangents)
    {
        mesh.Clear(true);
        mesh.vertices = verts.ToArray();
        mesh.uv = uvs.ToArray();
        mesh.triangles = indices.ToArray();
        mesh.colors = colors.ToArray();
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        if (computeTangents)
            RecalculateTangents(mesh);
        else
            mesh.tangents = null;
    }
}

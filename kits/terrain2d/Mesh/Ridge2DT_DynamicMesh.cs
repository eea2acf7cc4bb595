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
        Ridge2D_MeshOps.AddQuad(indices, a, b, c, d);
    }

    public int[] GetIndices(int start)
    {
        return Ridge2D_MeshOps.GetIndices(indices, start);
    }

    public void RemoveFaces(Vector3 direction, float maxDegrees)
    {
        Ridge2D_MeshOps.RemoveFaces(verts, indices, direction, maxDegrees);
    }

    public void ExtrudeZ(float depth, bool invert)
    {
        Ridge2D_MeshOps.ExtrudeZ(verts, indices, uvs, colors, depth, invert);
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

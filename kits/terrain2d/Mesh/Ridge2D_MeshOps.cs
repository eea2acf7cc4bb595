using System.Collections.Generic;
using VeltoEngine;

/// The steps both mesh builders share, over their lists.
static class Ridge2D_MeshOps
{
    /// The quad a, b, c, d as the triangles (c, b, a) and (d, c, a).
    public static void AddQuad(List<int> indices, int a, int b, int c, int d)
    {
        indices.Add(c);
        indices.Add(b);
        indices.Add(a);
        indices.Add(d);
        indices.Add(c);
        indices.Add(a);
    }

    public static int[] GetIndices(List<int> indices, int start)
    {
        int[] result = new int[indices.Count - start];
        indices.CopyTo(start, result, 0, result.Length);
        return result;
    }

    /// Deletes the triangles whose normal lies within maxDegrees of direction.
    public static void RemoveFaces(List<Vector3> verts, List<int> indices, Vector3 direction, float maxDegrees)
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

    /// Turns an outline (the vertices, in order) into a slab of the given
    /// thickness centred on its old z: back copies, reversed back faces and walls.
    public static void ExtrudeZ(List<Vector3> verts, List<int> indices, List<Vector2> uvs, List<Color> colors,
                                float depth, bool invert)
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
        {
            int a = indices[k], b = indices[k + 1], c = indices[k + 2];
            indices.Add(c + n);
            indices.Add(b + n);
            indices.Add(a + n);
        }
        for (int j = 0; j < n - 1; j++)
        {
            if (invert)
                AddQuad(indices, j, j + n, j + n + 1, j + 1);
            else
                AddQuad(indices, j + 1, j + n + 1, j + n, j);
        }
        if (invert)
            AddQuad(indices, n - 1, 2 * n - 1, n, 0);
        else
            AddQuad(indices, 0, n, 2 * n - 1, n - 1);
    }
}

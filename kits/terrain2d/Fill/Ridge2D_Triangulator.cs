using System.Collections.Generic;
using System.Runtime.InteropServices;
using VeltoEngine;

/// Triangulates a terrain's fill outline through the engine's GLU
/// tessellator and answers the triangles as indices into the outline's own
/// points. With invert a frame around the outline is added, and the fill is
/// what lies between them.
public static class Ridge2D_Triangulator
{
    const int kOutputTooSmall = -2;

    [DllImport("__Internal")]
    static extern int VeltoTessellateContours(float[] xy, int[] contourSizes, int contourCount, float[] outXY,
                                              int outCapacity, int[] outTriangles, int triangleCapacity);

    /// The flag is accepted for callers' sake and ignored. Only whole
    /// triangles come back: one with a vertex the tessellator made where
    /// edges cross is dropped.
    public static List<int> GetIndices(ref List<Vector2> points, bool flag, bool invert)
    {
        Vector4 bounds = GetBounds(points);
        float minX = bounds.x, maxY = bounds.y, maxX = bounds.z, minY = bounds.w;
        float w = maxX - minX, h = maxY - minY;
        int outline = points.Count;
        if (invert)
        {
            // Counter-clockwise with y up; the odd rule ignores orientation anyway.
            points.Add(new Vector2(minX - w, minY - h));
            points.Add(new Vector2(maxX + w, minY - h));
            points.Add(new Vector2(maxX + w, maxY + h));
            points.Add(new Vector2(minX - w, maxY + h));
        }
        List<int> result = new List<int>();
        int total = points.Count;
        if (total == 0)
            return result;
        float[] xy = new float[total * 2];
        for (int i = 0; i < total; i++)
        {
            xy[2 * i] = points[i].x;
            xy[2 * i + 1] = points[i].y;
        }
        int[] sizes = invert ? (outline > 0 ? new int[] { outline, 4 } : new int[] { 4 }) : new int[] { outline };
        int vertexRoom = total * 2 + 16;
        int triangleRoom = total * 3 + 16;
        float[] outXY;
        int[] triangles;
        int count;
        while (true)
        {
            outXY = new float[vertexRoom * 2];
            triangles = new int[triangleRoom * 3];
            count = VeltoTessellateContours(xy, sizes, sizes.Length, outXY, vertexRoom, triangles, triangleRoom);
            if (count != kOutputTooSmall)
                break;
            vertexRoom *= 2;
            triangleRoom *= 2;
        }
        if (count < 0)
        {
            Debug.LogError("Ridge2D_Triangulator: the tessellator refused the fill outline of " + outline + " points");
            return result;
        }
        Dictionary<PointKey, int> inputs = FirstIndices(points);
        for (int k = 0; k < count; k++)
        {
            int a = InputIndex(inputs, outXY, triangles[3 * k]);
            int b = InputIndex(inputs, outXY, triangles[3 * k + 1]);
            int c = InputIndex(inputs, outXY, triangles[3 * k + 2]);
            if (a < 0 || b < 0 || c < 0)
                continue;
            result.Add(a);
            result.Add(b);
            result.Add(c);
        }
        return result;
    }

    // A point's coordinates as a dictionary key, equal where the floats
    // compare equal: 0 and -0 are one key, and a NaN is never found.
    struct PointKey : System.IEquatable<PointKey>
    {
        readonly float m_X, m_Y;

        public PointKey(float x, float y)
        {
            m_X = x + 0f;
            m_Y = y + 0f;
        }

        public bool Equals(PointKey other) { return m_X == other.m_X && m_Y == other.m_Y; }
        public override bool Equals(object other) { return other is PointKey && Equals((PointKey)other); }
        public override int GetHashCode() { return m_X.GetHashCode() * 31 + m_Y.GetHashCode(); }
    }

    // Each coordinate pair's first input point, looked up once a triangle
    // corner: a long outline costs no scan of its points per corner.
    static Dictionary<PointKey, int> FirstIndices(List<Vector2> points)
    {
        Dictionary<PointKey, int> first = new Dictionary<PointKey, int>(points.Count);
        for (int i = 0; i < points.Count; i++)
        {
            PointKey key = new PointKey(points[i].x, points[i].y);
            if (!float.IsNaN(points[i].x) && !float.IsNaN(points[i].y) && !first.ContainsKey(key))
                first.Add(key, i);
        }
        return first;
    }

    // The first input point with equal coordinates, -1 for a vertex the
    // tessellator made (or the no-vertex marker).
    static int InputIndex(Dictionary<PointKey, int> inputs, float[] outXY, int vertex)
    {
        if (vertex < 0)
            return -1;
        int index;
        return inputs.TryGetValue(new PointKey(outXY[2 * vertex], outXY[2 * vertex + 1]), out index) ? index : -1;
    }

    /// (min x, max y, max x, min y); (0, 0, 1, 1) for no points.
    public static Vector4 GetBounds(List<Vector2> points)
    {
        if (points.Count == 0)
            return new Vector4(0, 0, 1, 1);
        float minX = float.MaxValue, maxY = -float.MaxValue, maxX = -float.MaxValue, minY = float.MaxValue;
        foreach (Vector2 p in points)
        {
            if (p.x < minX) minX = p.x;
            if (p.x > maxX) maxX = p.x;
            if (p.y < minY) minY = p.y;
            if (p.y > maxY) maxY = p.y;
        }
        return new Vector4(minX, maxY, maxX, minY);
    }

    public static List<int> GetEdgesBelow(List<Vector2> points, float x, float y, bool skipFrame)
    {
        List<int> result = new List<int>();
        int n = skipFrame ? points.Count - 4 : points.Count;
        for (int i = 0; i < n; i++)
        {
            int next = i + 1 >= n ? 0 : i + 1;
            int left = points[i].x < points[next].x ? i : next;
            int right = !(points[next].x < points[i].x) ? next : i;
            Vector2 l = points[left], r = points[right];
            if (l.x <= x && x < r.x)
            {
                float edgeY = Mathf.Lerp(l.y, r.y, (x - l.x) / (r.x - l.x));
                if (edgeY < y)
                {
                    result.Add(left);
                    result.Add(right);
                }
            }
        }
        return result;
    }

    static bool Side(Vector2 u, Vector2 v, Vector2 q)
    {
        return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x) > 0;
    }

    /// Strictly inside; a point on an edge is outside.
    public static bool IsPointInTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p)
    {
        bool ab = Side(a, b, p);
        return ab != Side(a, c, p) && Side(b, c, p) == ab;
    }

    public static bool IsLeft(Vector2 a, Vector2 b, Vector2 p)
    {
        return Side(a, b, p);
    }

    /// Parallel lines give infinite or NaN components.
    public static Vector2 LineIntersect(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2)
    {
        float A1 = a2.y - a1.y, B1 = a1.x - a2.x, C1 = A1 * a1.x + B1 * a1.y;
        float A2 = b2.y - b1.y, B2 = b1.x - b2.x, C2 = A2 * b1.x + B2 * b1.y;
        float d = A1 * B2 - A2 * B1;
        return new Vector2((B2 * C1 - B1 * C2) / d, (A1 * C2 - A2 * C1) / d);
    }

    public static Vector2 GetCircumcenter(List<Vector2> points, List<int> indices, int start)
    {
        Vector2 p0 = points[indices[start]], p1 = points[indices[start + 1]], p2 = points[indices[start + 2]];
        Vector2 m1 = (p0 + p1) / 2, m2 = (p1 + p2) / 2;
        Vector2 e1 = p0 - p1, e2 = p1 - p2;
        e1 = new Vector2(e1.y, -e1.x);
        e2 = new Vector2(e2.y, -e2.x);
        return LineIntersect(m1, m1 + e1, m2, m2 + e2);
    }

    public static bool FlipIfNotDelaunay(List<Vector2> points, List<int> indices, int start)
    {
        int[] T = { indices[start], indices[start + 1], indices[start + 2] };
        Vector2 c = GetCircumcenter(points, indices, start);
        float r2 = (points[T[0]] - c).sqrMagnitude;
        for (int u = 0; u + 2 < indices.Count; u += 3)
        {
            if (u == start)
                continue;
            int[] U = { indices[u], indices[u + 1], indices[u + 2] };
            List<int> shared = new List<int>();
            List<int> unique = new List<int>();
            foreach (int v in T)
            {
                if (v == U[0] || v == U[1] || v == U[2])
                    shared.Add(v);
                else
                    unique.Add(v);
            }
            if (unique.Count == 1 && shared.Count == 2)
                foreach (int v in U)
                    if (v != shared[0] && v != shared[1])
                    {
                        unique.Add(v);
                        break;
                    }
            if (unique.Count == 2 && shared.Count == 2 && (points[unique[1]] - c).sqrMagnitude < r2)
            {
                indices[start] = unique[0];
                indices[start + 1] = shared[0];
                indices[start + 2] = unique[1];
                indices[u] = unique[1];
                indices[u + 1] = shared[1];
                indices[u + 2] = unique[0];
                return true;
            }
        }
        return false;
    }

    public static int FindTriangle(List<Vector2> points, List<int> indices, float x, float y)
    {
        Vector2 p = new Vector2(x, y);
        for (int k = 0; k + 2 < indices.Count; k += 3)
            if (IsPointInTriangle(points[indices[k]], points[indices[k + 1]], points[indices[k + 2]], p))
                return k;
        return -1;
    }
}

using System;
using System.Collections.Generic;
using VeltoEngine;

/// The path's static geometry: normals, splines, subdivision, runs of equal
/// facing, bounds and line tests. Routines marked "closed list" expect a
/// closed path's first point repeated at the end.
public partial class Ridge2D_Path
{
    static Vector2 Normalised(Vector2 v)
    {
        float length = v.magnitude;
        return length > 1e-5f ? v / length : Vector2.zero;
    }

    static bool OverridesUsable(List<Ridge2DT_TerrainDirection> overrides, int count)
    {
        return overrides != null && overrides.Count >= count;
    }

    static Ridge2DT_TerrainDirection Inverted(Ridge2DT_TerrainDirection d)
    {
        switch (d)
        {
            case Ridge2DT_TerrainDirection.Top: return Ridge2DT_TerrainDirection.Bottom;
            case Ridge2DT_TerrainDirection.Bottom: return Ridge2DT_TerrainDirection.Top;
            case Ridge2DT_TerrainDirection.Left: return Ridge2DT_TerrainDirection.Right;
            case Ridge2DT_TerrainDirection.Right: return Ridge2DT_TerrainDirection.Left;
        }
        return d;
    }

    static Ridge2DT_TerrainDirection Classify(Vector2 d, bool invert)
    {
        Vector2 n = new Vector2(-d.y, d.x);
        Ridge2DT_TerrainDirection result;
        if (Math.Abs(n.y) < Math.Abs(n.x))
            result = n.x < 0 ? Ridge2DT_TerrainDirection.Left : Ridge2DT_TerrainDirection.Right;
        else
            result = n.y < 0 ? Ridge2DT_TerrainDirection.Bottom : Ridge2DT_TerrainDirection.Top;
        return invert ? Inverted(result) : result;
    }

    /// Unit normal at point i, to the right of the walking direction (closed list).
    public static Vector2 GetNormal(List<Vector2> path, int i, bool closed)
    {
        int count = path.Count;
        if (count < 2)
            return new Vector2(0, 1);
        Vector2 cur = closed && i == count - 1 ? path[0] : path[i];
        Vector2 prev = i - 1 >= 0 ? path[i - 1] : closed ? path[count - 2] : cur - (path[i + 1] - cur);
        Vector2 next = i + 1 <= count - 1 ? path[i + 1] : closed ? path[1] : cur - (path[i - 1] - cur);
        Vector2 a = Normalised(prev - cur);
        Vector2 b = Normalised(next - cur);
        return Normalised((new Vector2(-a.y, a.x) + new Vector2(b.y, -b.x)) / 2);
    }

    static int Clamp(int i, int count)
    {
        return i < 0 ? 0 : i > count - 1 ? count - 1 : i;
    }

    static void CubicIndices(int count, int i, bool closed, out int i0, out int i2, out int i3)
    {
        if (closed)
        {
            i0 = i - 1 < 0 ? count - 1 : i - 1;
            i2 = (i + 1) % (count - 1);
            i3 = (i + 2) % (count - 1);
        }
        else
        {
            i0 = Clamp(i - 1, count);
            i2 = Clamp(i + 1, count);
            i3 = Clamp(i + 2, count);
        }
    }

    static void HermiteIndices(int count, int i, bool closed, out int i0, out int i2, out int i3)
    {
        if (closed)
        {
            i0 = i - 1 < 0 ? count - 2 : i - 1;
            i2 = (i + 1) % count;
            i3 = (i + 2) % count;
        }
        else
        {
            i0 = Clamp(i - 1, count);
            i2 = Clamp(i + 1, count);
            i3 = Clamp(i + 2, count);
        }
    }

    public static Vector2 CubicGetPt(List<Vector2> path, int i, float t, bool closed)
    {
        int i0, i2, i3;
        CubicIndices(path.Count, i, closed, out i0, out i2, out i3);
        Vector2 p0 = path[i0], p1 = path[i], p2 = path[i2], p3 = path[i3];
        return new Vector2(CubicInterpolate(p0.x, p1.x, p2.x, p3.x, t), CubicInterpolate(p0.y, p1.y, p2.y, p3.y, t));
    }

    public static Vector2 CubicGetNormal(List<Vector2> path, int i, float t, bool closed)
    {
        Vector2 p = CubicGetPt(path, i, t, closed);
        Vector2 q = CubicGetPt(path, i, t + 0.01f, closed);
        Vector2 d = Normalised(q - p);
        return new Vector2(d.y, -d.x);
    }

    public static Vector2 HermiteGetPt(List<Vector2> path, int i, float t, bool closed, float tension, float bias)
    {
        int i0, i2, i3;
        HermiteIndices(path.Count, i, closed, out i0, out i2, out i3);
        Vector2 p0 = path[i0], p1 = path[i], p2 = path[i2], p3 = path[i3];
        return new Vector2(HermiteInterpolate(p0.x, p1.x, p2.x, p3.x, t, tension, bias),
                           HermiteInterpolate(p0.y, p1.y, p2.y, p3.y, t, tension, bias));
    }

    public static Vector2 HermiteGetSlope(List<Vector2> path, int i, float t, bool closed, float tension, float bias)
    {
        int i0, i2, i3;
        HermiteIndices(path.Count, i, closed, out i0, out i2, out i3);
        Vector2 p0 = path[i0], p1 = path[i], p2 = path[i2], p3 = path[i3];
        return new Vector2(HermiteSlope(p0.x, p1.x, p2.x, p3.x, t, tension, bias),
                           HermiteSlope(p0.y, p1.y, p2.y, p3.y, t, tension, bias));
    }

    public static Vector2 HermiteGetNormal(List<Vector2> path, int i, float t, bool closed, float tension, float bias)
    {
        Vector2 s = HermiteGetSlope(path, i, Mathf.Clamp01(t), closed, tension, bias);
        return Normalised(new Vector2(s.y, -s.x));
    }

    public static float HermiteGetFloat(List<float> values, int i, float t, bool closed, float tension, float bias)
    {
        int i0, i2, i3;
        HermiteIndices(values.Count, i, closed, out i0, out i2, out i3);
        return HermiteInterpolate(values[i0], values[i], values[i2], values[i3], t, tension, bias);
    }

    public static float CubicInterpolate(float y0, float y1, float y2, float y3, float t)
    {
        float a0 = y3 - y2 - y0 + y1;
        float a1 = y0 - y1 - a0;
        float a2 = y2 - y0;
        return a0 * t * t * t + a1 * t * t + a2 * t + y1;
    }

    public static float LinearInterpolate(float a, float b, float t)
    {
        return a + (b - a) * t;
    }

    static void HermiteTangents(float y0, float y1, float y2, float y3, float tension, float bias, out float m0, out float m1)
    {
        m0 = (y1 - y0) * (1 + bias) * (1 - tension) / 2 + (y2 - y1) * (1 - bias) * (1 - tension) / 2;
        m1 = (y2 - y1) * (1 + bias) * (1 - tension) / 2 + (y3 - y2) * (1 - bias) * (1 - tension) / 2;
    }

    public static float HermiteInterpolate(float y0, float y1, float y2, float y3, float t, float tension, float bias)
    {
        float m0, m1;
        HermiteTangents(y0, y1, y2, y3, tension, bias, out m0, out m1);
        float t2 = t * t, t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * y1 + (t3 - 2 * t2 + t) * m0 + (t3 - t2) * m1 + (-2 * t3 + 3 * t2) * y2;
    }

    public static float HermiteSlope(float y0, float y1, float y2, float y3, float t, float tension, float bias)
    {
        float m0, m1;
        HermiteTangents(y0, y1, y2, y3, tension, bias, out m0, out m1);
        float t2 = t * t;
        return (6 * t2 - 6 * t) * y1 + (3 * t2 - 4 * t + 1) * m0 + (3 * t2 - 2 * t) * m1 + (6 * t - 6 * t2) * y2;
    }

    public static Ridge2DT_TerrainDirection GetDirection(Vector2 a, Vector2 b)
    {
        return Classify(a - b, false);
    }

    public static Ridge2DT_TerrainDirection GetDirection(List<Vector2> path, int i, bool invert, bool closed,
                                                         List<Ridge2DT_TerrainDirection> overrides)
    {
        return GetDirection(path, null, i, invert, closed, overrides);
    }

    public static Ridge2DT_TerrainDirection GetDirection(List<Vector2> path, List<int> indices, int i, bool invert,
                                                         bool closed, List<Ridge2DT_TerrainDirection> overrides)
    {
        int count = indices == null ? path.Count : indices.Count;
        if (count <= 0)
            return Ridge2DT_TerrainDirection.Top;
        int next = i + 1;
        if (i < 0)
        {
            if (closed)
            {
                i = count - 2;
                next = 0;
            }
            else
            {
                i = 0;
                next = 1;
            }
        }
        if (OverridesUsable(overrides, count) && overrides[i] != Ridge2DT_TerrainDirection.None)
            return overrides[i];
        if (next > count - 1)
            next = closed ? count - 1 : i - 1;
        Vector2 from = indices == null ? path[i] : path[indices[i]];
        Vector2 to = indices == null ? path[next] : path[indices[next]];
        return Classify(to - from, invert);
    }

    public static bool IsSplit(List<Vector2> path, int i, List<Ridge2DT_TerrainDirection> overrides)
    {
        int count = path.Count;
        if (i == 0 || i == count - 1)
            return false;
        bool usable = OverridesUsable(overrides, count);
        Ridge2DT_TerrainDirection before = usable && overrides[i - 1] != Ridge2DT_TerrainDirection.None
            ? overrides[i - 1] : GetDirection(path[i], path[i - 1]);
        Ridge2DT_TerrainDirection after = usable && overrides[i] != Ridge2DT_TerrainDirection.None
            ? overrides[i] : GetDirection(path[i + 1], path[i]);
        return before != after;
    }

    /// Runs of point indices of equal direction; neighbouring runs share their split point.
    public static List<List<int>> GetSegments(List<Vector2> path, out List<Ridge2DT_TerrainDirection> directions,
                                              List<Ridge2DT_TerrainDirection> overrides, bool invert, bool closed)
    {
        List<List<int>> runs = new List<List<int>>();
        List<int> run = new List<int>();
        directions = new List<Ridge2DT_TerrainDirection>();
        int start = 0;
        for (int i = 0; i < path.Count; i++)
        {
            run.Add(i);
            if (IsSplit(path, i, overrides))
            {
                runs.Add(run);
                directions.Add(GetDirection(path, start, invert, closed, overrides));
                run = new List<int> { i };
                start = i;
            }
        }
        runs.Add(run);
        directions.Add(GetDirection(path, start, invert, closed, overrides));
        return runs;
    }

    /// Joins or adds the run across a closed path's closing edge.
    public static bool CloseEnds(List<Vector2> path, ref List<List<int>> segments,
                                 ref List<Ridge2DT_TerrainDirection> directions, bool splitCorners, bool invert)
    {
        List<int> firstRun = segments[0];
        List<int> lastRun = segments[segments.Count - 1];
        int s = firstRun[0];
        Vector2 sp = path[s];
        Vector2 sn = path[firstRun[1]];
        int e = lastRun[lastRun.Count - 1];
        Vector2 ep = path[e];
        Vector2 eb = path[lastRun[lastRun.Count - 2]];
        if (!splitCorners)
        {
            firstRun.Add(s);
            return true;
        }
        Ridge2DT_TerrainDirection dLast = GetDirection(eb, ep);
        Ridge2DT_TerrainDirection dClose = GetDirection(ep, sp);
        Ridge2DT_TerrainDirection dFirst = GetDirection(sp, sn);
        bool a = dLast != dClose;
        bool b = dClose != dFirst;
        if (a && b)
        {
            segments.Add(new List<int> { e, s });
            Ridge2DT_TerrainDirection d = GetDirection(sp, ep);
            directions.Add(invert ? Inverted(d) : d);
        }
        else if (a)
            firstRun.Insert(0, e);
        else if (b)
            lastRun.Add(s);
        else
        {
            firstRun.InsertRange(0, lastRun);
            segments.RemoveAt(segments.Count - 1);
            directions.RemoveAt(directions.Count - 1);
        }
        return true;
    }

    /// Hermite points inserted about distance apart; a distance of zero or
    /// less inserts nothing.
    public static List<Vector2> SmoothSegment(List<Vector2> path, float distance, bool closed)
    {
        List<float> none = null;
        List<Vector2> points;
        List<float> scales;
        SmoothSegment(path, none, distance, closed, out points, out scales);
        return points;
    }

    public static void SmoothSegment(List<Vector2> path, List<float> scales, float distance, bool closed,
                                     out List<Vector2> points, out List<float> outScales)
    {
        points = new List<Vector2>(path);
        outScales = scales == null ? null : new List<float>(scales);
        int count = path.Count;
        if (count == 0 || !(distance > 0))
            return;
        int segments = closed ? count : count - 1;
        int j = 0;
        for (int i = 0; i < segments; i++)
        {
            int next = (i + 1) % count;
            int n = (int)((double)Vector2.Distance(path[i], path[next]) / distance);
            for (int k = 1; k <= n; k++)
            {
                j++;
                float t = (float)k / (n + 1);
                points.Insert(j, HermiteGetPt(path, i, t, closed, 0, 0));
                if (outScales != null)
                    outScales.Insert(j, HermiteGetFloat(scales, i, t, closed, 0, 0));
            }
            j++;
        }
    }

    public static List<Vector2> IndicesToPath(List<Vector2> path, List<int> indices)
    {
        List<Vector2> result = new List<Vector2>(indices.Count);
        foreach (int index in indices)
            result.Add(path[index]);
        return result;
    }

    public static void IndicesToPath(List<Vector2> path, List<float> scales, List<int> indices,
                                     out List<Vector2> points, out List<float> outScales)
    {
        points = IndicesToPath(path, indices);
        outScales = new List<float>(indices.Count);
        foreach (int index in indices)
            outScales.Add(index < scales.Count ? scales[index] : 1);
    }

    public static Vector2 GetClosetPointOnLine(Vector2 a, Vector2 b, Vector2 point, bool clamp)
    {
        Vector2 ab = b - a;
        float t = Vector2.Dot(point - a, ab) / ab.sqrMagnitude;
        if (clamp)
        {
            if (t < 0)
                t = 0;
            else if (t > 1)
                t = 1;
        }
        return a + ab * t;
    }

    /// Anchored at the top-left corner: the height is zero or negative.
    public static Rect GetBounds(List<Vector2> points)
    {
        if (points == null || points.Count == 0)
            return new Rect(0, 0, 0, 0);
        float minX = float.MaxValue, minY = float.MaxValue, maxX = -float.MaxValue, maxY = -float.MaxValue;
        foreach (Vector2 p in points)
        {
            minX = Math.Min(minX, p.x);
            maxX = Math.Max(maxX, p.x);
            minY = Math.Min(minY, p.y);
            maxY = Math.Max(maxY, p.y);
        }
        return new Rect(minX, maxY, maxX - minX, minY - maxY);
    }

    public static Vector2 LineIntersectionPoint(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2)
    {
        float A1 = a2.y - a1.y, B1 = a1.x - a2.x, C1 = A1 * a1.x + B1 * a1.y;
        float A2 = b2.y - b1.y, B2 = b1.x - b2.x, C2 = A2 * b1.x + B2 * b1.y;
        float det = A1 * B2 - A2 * B1;
        if (det == 0)
            return Vector2.zero;
        return new Vector2((B2 * C1 - B1 * C2) / det, (A1 * C2 - A2 * C1) / det);
    }

    public static bool SegmentsIntersect(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2)
    {
        return SegmentTest(a1, a2, b1, b2, false);
    }

    public static bool SegmentsCross(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2)
    {
        return SegmentTest(a1, a2, b1, b2, true);
    }

    static bool SegmentTest(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2, bool strict)
    {
        Vector2 A = a2 - a1, B = b1 - b2, C = a1 - b1;
        float f = A.y * B.x - A.x * B.y;
        float d = B.y * C.x - B.x * C.y;
        float e = A.x * C.y - A.y * C.x;
        if (f == 0)
            return false;
        if (f > 0)
        {
            if (strict ? (d <= 0 || d >= f || e <= 0 || e >= f) : (d < 0 || d > f || e < 0 || e > f))
                return false;
        }
        else if (strict ? (d >= 0 || d <= f || e >= 0 || e <= f) : (d > 0 || d < f || e > 0 || e < f))
            return false;
        return true;
    }
}

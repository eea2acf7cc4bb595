using System;
using VeltoEngine;

/// A path through points: the prepared array starts and ends with a control
/// point (points[1] is the first real point, points[len - 2] the last),
/// joined by straight segments or a Catmull-Rom spline, with the tables
/// that map a time fraction to the path fraction of the same share of the
/// length, so a tween moves along it at constant speed.
public class PathCurve
{
    public float[] segmentLengths;
    public float[] sampleFractions;
    public float[] sampleLengths;
    public Vector3[] points;
    public Vector3[] gizmoSamples;
    public float length;
    public bool gizmoDirty;
    public PathKind pathKind;

    const int SegmentSubdivisions = 16;
    const float FrameStep = 0.0001f;

    public PathCurve(PathKind pathKind, Vector3[] points)
    {
        this.pathKind = pathKind;
        this.points = (Vector3[])points.Clone();
    }

    public Vector3 GetPoint(float t)
    {
        int waypointIndex;
        return GetPoint(t, out waypointIndex);
    }

    /// The point at parameter fraction t, and (on a linear path) the index of
    /// the point that ends its segment.
    public Vector3 GetPoint(float t, out int waypointIndex)
    {
        if (pathKind == PathKind.Linear)
            return LinearPoint(t, out waypointIndex);
        waypointIndex = -1;
        return CurvedPoint(t);
    }

    // Fractions are held inside 0 … 1: beyond the last real point only the
    // extended control segment is left, which no table entry covers.
    Vector3 LinearPoint(float t, out int waypointIndex)
    {
        int len = points.Length;
        waypointIndex = 1;
        if (!(t > 0) || !(length > 0))
            return points[1];
        if (t > 1)
            t = 1;
        for (int i = 1; i < len; ++i)
        {
            if (sampleFractions[i] >= t)
            {
                waypointIndex = i;
                Vector3 segment = points[i] - points[i - 1];
                return points[i - 1] + Vector3.ClampMagnitude(segment, length * (t - sampleFractions[i - 1]));
            }
        }
        waypointIndex = len - 2;
        return points[len - 2];
    }

    // The section is held inside the array, and u carries on past its ends,
    // so overshooting eases extrapolate the end sections smoothly.
    Vector3 CurvedPoint(float t)
    {
        Vector3 a, b, c, d;
        float u;
        if (!Section(t, out a, out b, out c, out d, out u))
            return points[1];
        return 0.5f * ((-a + 3f * b - 3f * c + d) * (u * u * u) + (2f * a - 5f * b + 4f * c - d) * (u * u) +
                       (-a + c) * u + 2f * b);
    }

    bool Section(float t, out Vector3 a, out Vector3 b, out Vector3 c, out Vector3 d, out float u)
    {
        int sections = points.Length - 3;
        a = b = c = d = Vector3.zero;
        u = 0;
        if (sections < 1)
            return false;
        float scaled = t * sections;
        int current = float.IsNaN(scaled) ? 0 : (int)Math.Max(0, Math.Min(sections - 1, Math.Floor(scaled)));
        u = scaled - current;
        a = points[current];
        b = points[current + 1];
        c = points[current + 2];
        d = points[current + 3];
        return true;
    }

    /// The curve's derivative at t (the curved formula).
    public Vector3 GetDerivative(float t)
    {
        Vector3 a, b, c, d;
        float u;
        if (!Section(t, out a, out b, out c, out d, out u))
            return Vector3.zero;
        return 1.5f * (-a + 3f * b - 3f * c + d) * (u * u) + (2f * a - 5f * b + 4f * c - d) * u + 0.5f * c - 0.5f * a;
    }

    public Vector3 GetPointAtConstantSpeed(float t)
    {
        float pathFraction;
        int waypointIndex;
        return GetPointAtConstantSpeed(t, out pathFraction, out waypointIndex);
    }

    public Vector3 GetPointAtConstantSpeed(float t, out float pathFraction, out int waypointIndex)
    {
        if (pathKind == PathKind.Linear)
        {
            pathFraction = t;
            return GetPoint(t, out waypointIndex);
        }
        pathFraction = MapTimeToPathFraction(t);
        waypointIndex = -1;
        return GetPoint(pathFraction);
    }

    /// The parameter fraction at which the share t of the length is covered.
    public float MapTimeToPathFraction(float t)
    {
        float result = t;
        if (t > 0 && t < 1)
        {
            float target = length * t;
            result = 1;
            float lowerFraction = 0;
            float lowerLength = 0;
            for (int k = 0; k < sampleLengths.Length; ++k)
            {
                if (sampleLengths[k] > target)
                {
                    result = lowerFraction + (target - lowerLength) / (sampleLengths[k] - lowerLength) *
                                                 (sampleFractions[k] - lowerFraction);
                    break;
                }
                lowerFraction = sampleFractions[k];
                lowerLength = sampleLengths[k];
            }
        }
        if (result < 0)
            return 0;
        return result > 1 ? 1 : result;
    }

    public void BuildLengthTables(int subdivisions)
    {
        int len = points.Length;
        length = 0;
        if (pathKind == PathKind.Linear)
        {
            segmentLengths = new float[len];
            for (int i = 1; i < len; ++i)
                segmentLengths[i] = Vector3.Distance(points[i], points[i - 1]);
            // The segment into the final control point is not part of the path.
            for (int i = 1; i < len - 1; ++i)
                length += segmentLengths[i];
            sampleFractions = new float[len];
            float covered = 0;
            for (int i = 2; i < len; ++i)
            {
                covered += segmentLengths[i];
                sampleFractions[i] = covered / length;
            }
            return;
        }
        sampleFractions = new float[subdivisions];
        sampleLengths = new float[subdivisions];
        Vector3 previous = GetPoint(0);
        for (int k = 1; k <= subdivisions; ++k)
        {
            float fraction = (float)k / subdivisions;
            Vector3 point = GetPoint(fraction);
            length += Vector3.Distance(point, previous);
            previous = point;
            sampleFractions[k - 1] = fraction;
            sampleLengths[k - 1] = length;
        }
    }

    /// Each section's length, measured on its own four points.
    public void BuildSegmentLengths(int subdivisions)
    {
        int len = points.Length;
        segmentLengths = new float[Math.Max(1, len - 2)];
        PathCurve section = new PathCurve(pathKind, new Vector3[4]);
        for (int i = 2; i <= len - 2; ++i)
        {
            Array.Copy(points, i - 2, section.points, 0, 4);
            float measured = 0;
            Vector3 previous = section.GetPoint(0);
            for (int k = 1; k <= subdivisions; ++k)
            {
                Vector3 point = section.GetPoint((float)k / subdivisions);
                measured += Vector3.Distance(point, previous);
                previous = point;
            }
            segmentLengths[i - 1] = measured;
        }
    }

    /// The share of the path between two array indices, by the given kind.
    internal float GetSegmentFraction(PathKind kind, int fromIndex, int toIndex)
    {
        if (segmentLengths == null)
            BuildSegmentLengths(SegmentSubdivisions);
        if (kind == PathKind.Linear)
            return sampleFractions[toIndex] - sampleFractions[fromIndex];
        float covered = 0;
        for (int i = fromIndex; i < toIndex; ++i)
            covered += segmentLengths[i];
        float share = covered / length;
        return share > 1 ? 1 : share;
    }

    public void DrawGizmos()
    {
        DrawGizmos(-1, false);
    }

    public void DrawGizmos(float t, bool drawFrame)
    {
        int len = points.Length;
        Gizmos.color = new Color(0.6f, 0.6f, 0.6f, 0.6f);
        if (gizmoDirty || (pathKind == PathKind.Curved && gizmoSamples == null))
        {
            gizmoDirty = false;
            if (pathKind == PathKind.Curved)
            {
                int count = 10 * len;
                gizmoSamples = new Vector3[count + 1];
                for (int i = 0; i <= count; ++i)
                    gizmoSamples[i] = GetPoint((float)i / count);
            }
        }
        if (pathKind == PathKind.Linear)
        {
            for (int i = 2; i < len - 1; ++i)
                Gizmos.DrawLine(points[i - 1], points[i]);
        }
        else
        {
            for (int i = 1; i < gizmoSamples.Length; ++i)
                Gizmos.DrawLine(gizmoSamples[i - 1], gizmoSamples[i]);
        }
        Gizmos.color = Color.white;
        for (int i = 1; i < len - 1; ++i)
            Gizmos.DrawSphere(points[i], 0.1f);
        if (!drawFrame || t == -1)
            return;
        float first = t - FrameStep, second = t, third = t + FrameStep;
        if (t + FrameStep > 1)
        {
            first = t - 2 * FrameStep;
            second = t - FrameStep;
            third = t;
        }
        else if (t - FrameStep < 0)
        {
            first = t;
            second = t + FrameStep;
            third = t + 2 * FrameStep;
        }
        Vector3 a = GetPoint(first), b = GetPoint(second), c = GetPoint(third);
        Vector3 forward = (c - b).normalized;
        Vector3 back = (b - a).normalized;
        Vector3 side = Vector3.Cross(forward, back).normalized;
        Vector3 normal = Vector3.Cross(forward, side).normalized;
        Vector3 at = GetPoint(t);
        Gizmos.color = Color.black;
        Gizmos.DrawLine(at, at + forward);
        Gizmos.color = Color.blue;
        Gizmos.DrawLine(at, at + side);
        Gizmos.color = Color.red;
        Gizmos.DrawLine(at, at + normal);
    }
}

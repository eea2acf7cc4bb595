using System;
using VeltoEngine;

/// An outline drawn over a source sprite by the authoring tools.
[Serializable]
public class Pix2dSourceOutline
{
    public Vector2[] points;
    public bool closed = true;

    public bool IsUsable { get { return points != null && points.Length >= (closed ? 3 : 2); } }

    public void CopyFrom(Pix2dSourceOutline other)
    {
        closed = other.closed;
        points = other.points == null ? null : (Vector2[])other.points.Clone();
    }

    public bool Matches(Pix2dSourceOutline other)
    {
        if (closed != other.closed)
            return false;
        int n = points == null ? 0 : points.Length, m = other.points == null ? 0 : other.points.Length;
        if (n != m)
            return false;
        for (int i = 0; i < n; ++i)
            if (points[i] != other.points[i])
                return false;
        return true;
    }
}

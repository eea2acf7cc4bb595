using System.Collections.Generic;
using VeltoEngine;

/// The outline a terrain is built from: 2D points in local space, in walking
/// order (outside on the left), optionally closed. The geometry routines the
/// terrain builds with are in Ridge2D_PathGeometry.cs (same class).
public partial class Ridge2D_Path : MonoBehaviour
{
    public const string ClosedKey = "closed";
    public const string PointsKey = "points";

    public List<Vector2> pathVerts = new List<Vector2>();
    public bool closed;

    public int Count
    {
        get { return pathVerts.Count; }
    }

    public void Add(Vector2 point)
    {
        pathVerts.Add(point);
    }

    public List<Vector2> GetVerts()
    {
        return new List<Vector2>(pathVerts);
    }

    public List<Vector2> GetVertsSmoothed(float distance, bool split, bool invert)
    {
        if (split)
        {
            List<Ridge2DT_TerrainDirection> directions;
            List<List<int>> runs = GetSegments(pathVerts, out directions, null, false, false);
            if (closed)
                CloseEnds(pathVerts, ref runs, ref directions, true, invert);
            if (runs.Count >= 2)
            {
                List<Vector2> joined = new List<Vector2>();
                for (int k = 0; k < runs.Count; k++)
                {
                    List<Vector2> smooth = SmoothSegment(IndicesToPath(pathVerts, runs[k]), distance, false);
                    if (k > 0 && smooth.Count > 0)
                        smooth.RemoveAt(0);
                    joined.AddRange(smooth);
                }
                return joined;
            }
        }
        List<Vector2> result = SmoothSegment(pathVerts, distance, closed);
        if (closed && pathVerts.Count > 0)
            result.Add(pathVerts[0]);
        return result;
    }

    /// The start of the segment nearest to point; -1 for an empty path, and
    /// also when an open path's first point is nearest, so that a point added
    /// there goes in front.
    public int GetClosestSegment(Vector2 point)
    {
        int count = pathVerts.Count;
        if (count == 0)
            return -1;
        float best = float.MaxValue;
        int result = -1;
        int segments = closed ? count : count - 1;
        for (int i = 0; i < segments; i++)
        {
            Vector2 a = pathVerts[i];
            Vector2 b = pathVerts[i + 1 == count ? 0 : i + 1];
            float d = (point - GetClosetPointOnLine(a, b, point, true)).sqrMagnitude;
            if (d < best)
            {
                best = d;
                result = i;
            }
        }
        if (!closed)
        {
            if ((point - pathVerts[count - 1]).sqrMagnitude <= best)
                result = count - 1;
            if (count > 1 && (point - pathVerts[0]).sqrMagnitude <= best)
                result = -1;
        }
        return result;
    }

    public Rect GetBounds()
    {
        return GetBounds(pathVerts);
    }

    public void ReCenter()
    {
        if (pathVerts.Count == 0)
            return;
        Vector2 sum = Vector2.zero;
        foreach (Vector2 p in pathVerts)
            sum += p;
        Vector3 position = transform.position;
        Vector2 c = sum / pathVerts.Count + new Vector2(position.x, position.y);
        Vector2 delta = c - new Vector2(gameObject.transform.position.x, gameObject.transform.position.y);
        for (int i = 0; i < pathVerts.Count; i++)
            pathVerts[i] -= delta;
        transform.position = new Vector3(c.x, c.y, position.z);
        UpdateDependents(true);
    }

    public void UpdateDependents(bool fullBuild)
    {
        foreach (Component component in GetComponents<Component>())
        {
            Ridge2D_IPathDependent dependent = component as Ridge2D_IPathDependent;
            if (dependent != null)
                dependent.RebuildFromPath(fullBuild);
        }
    }

    public void UpdateColliders()
    {
        foreach (Ridge2DT_PathTerrain terrain in GetComponents<Ridge2DT_PathTerrain>())
            if (terrain.createCollider)
                terrain.RecreateCollider();
    }

    public void FromText(string text)
    {
        FromDocument(Ridge2D_Json.Parse(text));
    }

    public void FromDocument(Ridge2D_JsonValue value)
    {
        closed = value.GetBool(ClosedKey, false);
        pathVerts = new List<Vector2>();
        foreach (object element in value.GetArray(PointsKey, new object[0]) ?? new object[0])
        {
            Ridge2D_JsonValue point = element as Ridge2D_JsonValue;
            if (point != null)
                pathVerts.Add(new Vector2(point.GetFloat(0, 0), point.GetFloat(1, 0)));
        }
    }

    public Ridge2D_JsonValue ToDocument()
    {
        Ridge2D_JsonValue document = new Ridge2D_JsonValue();
        document.Set(ClosedKey, new Ridge2D_JsonValue(closed));
        Ridge2D_JsonValue points = new Ridge2D_JsonValue(new object[pathVerts.Count]);
        for (int i = 0; i < pathVerts.Count; i++)
        {
            Ridge2D_JsonValue point = new Ridge2D_JsonValue(new object[2]);
            point.SetAt(0, new Ridge2D_JsonValue(pathVerts[i].x));
            point.SetAt(1, new Ridge2D_JsonValue(pathVerts[i].y));
            points.SetAt(i, point);
        }
        document.Set(PointsKey, points);
        return document;
    }
}

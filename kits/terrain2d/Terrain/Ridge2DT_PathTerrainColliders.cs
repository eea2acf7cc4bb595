using System.Collections.Generic;
using VeltoEngine;

/// The terrain's collider: a 2D polygon collider over the direction runs'
/// outlines, or a 3D mesh collider extruded from them along z.
public partial class Ridge2DT_PathTerrain
{
    public const string ColliderMeshPrefix = "TerrainCollider_";

    public void RecreateCollider()
    {
        if (!createCollider)
            return;
        if (use3DCollider)
            RecreateCollider3D();
        else
            RecreateCollider2D();
    }

    bool DirectionCollides(Ridge2DT_TerrainDirection d)
    {
        switch (d)
        {
            case Ridge2DT_TerrainDirection.Bottom: return collidersBottom;
            case Ridge2DT_TerrainDirection.Left: return collidersLeft;
            case Ridge2DT_TerrainDirection.Top: return collidersTop;
            case Ridge2DT_TerrainDirection.Right: return collidersRight;
        }
        return true;
    }

    public List<List<Vector2>> GetColliderPaths()
    {
        MatchOverrides();
        List<Vector2> points = Path.GetVerts();
        if ((fillMode == Ridge2DT_FillMode.SkirtFill || fillMode == Ridge2DT_FillMode.SkirtFillOnly) && points.Count > 0)
        {
            Vector2 first = points[0], last = points[points.Count - 1];
            points.Add(new Vector2(last.x, fillBaseY));
            points.Add(new Vector2(first.x, fillBaseY));
            points.Add(first);
        }
        float spacing = terrainMaterial == null ? 1 : FillSpacing();
        List<Ridge2DT_TerrainDirection> directions;
        List<List<int>> runs = GetSegments(points, out directions);
        List<List<Vector2>> result = new List<List<Vector2>>();
        List<Vector2> current = new List<Vector2>();
        for (int i = 0; i < runs.Count; i++)
        {
            Ridge2DT_TerrainDirection d = i < directions.Count ? directions[i] : Ridge2DT_TerrainDirection.Top;
            if (!DirectionCollides(d))
            {
                if (current.Count > 0)
                {
                    result.Add(new List<Vector2>(current));
                    current.Clear();
                }
                continue;
            }
            List<Vector2> pts;
            List<float> sc;
            Ridge2D_Path.IndicesToPath(points, vertexScales, runs[i], out pts, out sc);
            if (smoothPath && pts.Count > 2)
                Ridge2D_Path.SmoothSegment(new List<Vector2>(pts), new List<float>(sc), spacing, false, out pts, out sc);
            pts = GetColliderRun(pts, sc, d);
            if (current.Count > 0 && fitColliderCorners)
                FitCorner(ref current, ref pts);
            current.AddRange(pts);
        }
        if (fitColliderCorners)
            FitCorner(ref current, ref current);
        if (current.Count > 0)
            result.Add(current);
        return result;
    }

    public List<Vector2> GetColliderRun(List<Vector2> pts, List<float> sc, Ridge2DT_TerrainDirection d)
    {
        List<Vector2> result = new List<Vector2>(pts);
        int index = (int)d;
        float offset = index >= 0 && index < colliderOffsets.Length ? colliderOffsets[index] : 0;
        for (int i = pts.Count - 1; i >= 0; i--)
        {
            Vector2 n = smoothPath ? Ridge2D_Path.HermiteGetNormal(pts, i, 0, false, 0, 0) : Ridge2D_Path.GetNormal(pts, i, false);
            float s = i < sc.Count ? sc[i] : 1;
            if (fillMode == Ridge2DT_FillMode.EdgeOnly)
            {
                result.Add(pts[i] + n * colliderOffsets[0] * s);
                result[i] = result[i] - n * colliderOffsets[3] * s;
            }
            else
                result[i] = result[i] - n * offset * s;
        }
        return result;
    }

    public void FitCorner(ref List<Vector2> a, ref List<Vector2> b)
    {
        if (a.Count < 2 || b.Count < 2)
            return;
        Vector2 c = Ridge2D_Path.LineIntersectionPoint(a[a.Count - 2], a[a.Count - 1], b[0], b[1]);
        a[a.Count - 1] = Fitted(a[a.Count - 1], c);
        b[0] = Fitted(b[0], c);
    }

    Vector2 Fitted(Vector2 p, Vector2 c)
    {
        if ((c - p).sqrMagnitude > cornerFitLimit * cornerFitLimit)
            return p + (c - p).normalized * cornerFitLimit;
        return c;
    }

    /// The open line followed by itself backwards, thickness into the ground.
    public List<Vector2> ThickenPath(List<Vector2> path, float thickness)
    {
        for (int i = path.Count - 1; i >= 0; i--)
            path.Add(path[i] + Ridge2D_Path.GetNormal(path, i, false) * thickness);
        return path;
    }

    public void RecreateCollider2D()
    {
        PolygonCollider2D collider = GetComponent<PolygonCollider2D>();
        if (collider == null)
            collider = gameObject.AddComponent<PolygonCollider2D>();
        if (physicsMaterial2D != null)
            collider.sharedMaterial = physicsMaterial2D;
        List<List<Vector2>> paths = GetColliderPaths();
        collider.pathCount = paths.Count;
        collider.isTrigger = isTrigger;
        if (paths.Count <= 1 && collidersTop && collidersLeft && collidersRight && collidersBottom)
        {
            if (Inverted)
            {
                if (paths.Count > 0)
                {
                    Vector4 b = Ridge2D_Triangulator.GetBounds(paths[0]);
                    float minX = b.x, maxY = b.y, maxX = b.z, minY = b.w;
                    float w = maxX - minX, h = maxY - minY;
                    collider.pathCount = 2;
                    collider.SetPath(0, paths[0].ToArray());
                    collider.SetPath(1, new Vector2[]
                    {
                        new Vector2(minX - w, minY - h), new Vector2(maxX + w, minY - h),
                        new Vector2(maxX + w, maxY + h), new Vector2(minX - w, maxY + h),
                    });
                }
            }
            else if (paths.Count > 0 && paths[0].Count > 0)
                collider.SetPath(0, paths[0].ToArray());
            return;
        }
        for (int i = 0; i < paths.Count; i++)
            collider.SetPath(i, ThickenPath(paths[i], colliderThickness).ToArray());
    }

    public void RecreateCollider3D()
    {
        Ridge2D_DynamicMesh builder = new Ridge2D_DynamicMesh();
        foreach (List<Vector2> path in GetColliderPaths())
            foreach (Vector2 p in path)
                builder.AddVertex(p.x, p.y, 0);
        builder.ExtrudeZ(colliderDepth, Inverted);
        if (!collidersTop)
            builder.RemoveFaces(new Vector3(0, 1, 0), 45);
        if (!collidersLeft)
            builder.RemoveFaces(new Vector3(-1, 0, 0), 45);
        if (!collidersRight)
            builder.RemoveFaces(new Vector3(1, 0, 0), 45);
        if (!collidersBottom)
            builder.RemoveFaces(new Vector3(0, -1, 0), 45);
        MeshCollider collider = GetComponent<MeshCollider>();
        if (collider == null)
            collider = gameObject.AddComponent<MeshCollider>();
        if (physicsMaterial != null)
            collider.sharedMaterial = physicsMaterial;
        collider.smoothSphereCollisions = smoothSphereCollisions;
        collider.isTrigger = isTrigger;
        string name = ColliderMeshPrefix + GetInstanceID().ToString(System.Globalization.CultureInfo.InvariantCulture);
        Mesh mesh = collider.sharedMesh;
        if (mesh == null || mesh.name != name)
        {
            mesh = new Mesh();
            collider.sharedMesh = mesh;
            mesh.name = name;
        }
        collider.sharedMesh = null;
        builder.Build(ref mesh, createTangents);
        collider.sharedMesh = mesh;
    }
}

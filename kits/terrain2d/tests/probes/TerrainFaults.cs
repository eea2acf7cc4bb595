using System;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;
using Random = VeltoEngine.Random;

/// Cases the oracles cannot see from outside: point editing, the list
/// invariant, the seed kept across a failing run, the animated material's
/// names and guards, and the example components' arithmetic. Each prints
/// "case <name> ok" or "case <name> FAIL <why>".
public static class TerrainFaults
{
    static void Report(string name, bool ok, string why)
    {
        ProbeLog.Line("case " + name + (ok ? " ok" : " FAIL " + why));
    }

    static Ridge2DT_PathTerrain Terrain(string name, params float[] xy)
    {
        GameObject holder = new GameObject(name);
        holder.AddComponent<MeshFilter>();
        holder.AddComponent<MeshRenderer>();
        Ridge2D_Path path = holder.AddComponent<Ridge2D_Path>();
        for (int i = 0; i + 1 < xy.Length; i += 2)
            path.Add(new Vector2(xy[i], xy[i + 1]));
        Ridge2DT_PathTerrain terrain = holder.AddComponent<Ridge2DT_PathTerrain>();
        terrain.createCollider = false;
        return terrain;
    }

    static string Points(Ridge2D_Path path)
    {
        List<string> text = new List<string>();
        foreach (Vector2 p in path.pathVerts)
            text.Add(ProbeLog.F(p.x) + "," + ProbeLog.F(p.y));
        return string.Join(" ", text.ToArray());
    }

    public static void Run(Material edge, Material fill)
    {
        Editing();
        Overrides();
        Seed(edge, fill);
        MissingEdge(fill);
        Geometry();
        Animator();
        Examples(edge);
    }

    static void Editing()
    {
        // A click left of the first point goes in front, not across the terrain to the end.
        Ridge2DT_PathTerrain t = Terrain("editing", 0, 0, 1, 0, 2, 0);
        Ridge2D_Path path = t.GetComponent<Ridge2D_Path>();
        int front = t.AddAutoPoint(new Vector2(-1, 0.1f));
        bool crossing = false;
        for (int i = 0; i + 1 < path.Count; i++)
            crossing |= Mathf.Abs(path.pathVerts[i + 1].x - path.pathVerts[i].x) > 1.5f;
        Report("auto-point-before-start", front == 0 && path.pathVerts[0] == new Vector2(-1, 0.1f) && !crossing,
               "answered " + front + ", points " + Points(path));
        int end = t.AddAutoPoint(new Vector2(3, 0));
        Report("auto-point-after-end", end == 5 && path.pathVerts[4] == new Vector2(3, 0), "answered " + end + ", points " + Points(path));
        int middle = t.AddAutoPoint(new Vector2(0.5f, 0.2f));
        Report("auto-point-middle", middle == 2 && path.pathVerts[2] == new Vector2(0.5f, 0.2f), "answered " + middle + ", points " + Points(path));
        Ridge2DT_PathTerrain three = Terrain("add-point", 0, 0, 1, 0, 2, 0);
        three.MatchOverrides();
        three.vertexScales[1] = 7;
        int count = three.AddPoint(new Vector2(1, 2));
        int at = three.AddPoint(new Vector2(1, 2), 1);
        Report("add-point", count == 4 && at == 1 && three.vertexScales[2] == 7 && three.vertexScales.Count == 5 &&
               three.directionOverrides.Count == 5, "answered " + count + " and " + at);
        bool raised = false;
        try { three.RemovePoint(9); } catch (ArgumentOutOfRangeException) { raised = true; }
        Report("remove-point-outside", raised && three.GetComponent<Ridge2D_Path>().Count == 5 && three.vertexScales.Count == 5, "no error or a list changed");
        Ridge2D_Path empty = Terrain("empty").GetComponent<Ridge2D_Path>();
        Report("closest-segment-empty", empty.GetClosestSegment(Vector2.zero) == -1, "not -1");
        Ridge2D_Path single = Terrain("single", 3, 3).GetComponent<Ridge2D_Path>();
        Report("closest-segment-single", single.GetClosestSegment(new Vector2(-5, 2)) == 0, "not 0");
    }

    static void Overrides()
    {
        Ridge2DT_PathTerrain t = Terrain("overrides", 0, 0, 1, 0, 2, 0);
        t.directionOverrides = new List<Ridge2DT_TerrainDirection>();
        t.vertexScales = new List<float>();
        for (int i = 0; i < 6; i++)
        {
            t.directionOverrides.Add((Ridge2DT_TerrainDirection)(i < 4 ? i : 100));
            t.vertexScales.Add(i);
        }
        t.MatchOverrides();
        Report("match-overrides-surplus", t.vertexScales.Count == 3 && t.vertexScales[0] == 0 && t.vertexScales[1] == 1 &&
               t.vertexScales[2] == 5, "kept " + string.Join(",", Array.ConvertAll(t.vertexScales.ToArray(), ProbeLog.F)));
        t.directionOverrides = new List<Ridge2DT_TerrainDirection> { Ridge2DT_TerrainDirection.Top };
        t.vertexScales = null;
        t.MatchOverrides();
        Report("match-overrides-short", t.directionOverrides.Count == 3 && t.directionOverrides[2] == Ridge2DT_TerrainDirection.None &&
               t.vertexScales.Count == 3, "lists " + t.directionOverrides.Count + "/" + t.vertexScales.Count);
        // Loaded overrides replace the old ones, so the next build keeps them.
        t.directionOverrides = new List<Ridge2DT_TerrainDirection> { Ridge2DT_TerrainDirection.Left, Ridge2DT_TerrainDirection.Left, Ridge2DT_TerrainDirection.Left };
        t.FromText("{\"directionOverrides\":[\"Top\",\"Bottom\",\"Right\"],\"path\":{\"closed\":false,\"points\":[[0,0],[1,0],[2,0]]}}");
        t.MatchOverrides();
        Report("settings-replace-overrides", t.directionOverrides.Count == 3 && t.directionOverrides[1] == Ridge2DT_TerrainDirection.Bottom &&
               t.vertexScales.Count == 3 && t.vertexScales[2] == 1, "overrides " + string.Join(",", Array.ConvertAll(t.directionOverrides.ToArray(), d => d.ToString())));
        t.FromText("{}");
        Report("settings-defaults", t.pixelsPerUnit == 32 && t.fillZ == 0.2f && t.fillMode == Ridge2DT_FillMode.ClosedFill &&
               t.splitCorners && !t.smoothPath && t.edgeSubdivisions == 4 && t.vertexColor == new Color(1, 0, 0, 1),
               "pixelsPerUnit " + t.pixelsPerUnit + " fillZ " + t.fillZ);
    }

    static Ridge2DT_TerrainMaterial Material(Material edge, Material fill, params Rect[] bodies)
    {
        Ridge2DT_TerrainMaterial m = new GameObject("material").AddComponent<Ridge2DT_TerrainMaterial>();
        m.edgeMaterial = edge;
        m.fillMaterial = fill;
        m.segmentDescriptions[0].bodyRects = bodies;
        return m;
    }

    static void Seed(Material edge, Material fill)
    {
        // A run that fails (no body rectangles) leaves the shared generator as it was.
        Ridge2DT_PathTerrain t = Terrain("seed", 0, 0, 2, 0);
        t.terrainMaterial = Material(edge, fill);
        t.terrainMaterial.segmentDescriptions[0].bodyRects = new Rect[0];
        t.fillMode = Ridge2DT_FillMode.EdgeOnly;
        Random.seed = 12345;
        t.RebuildFromPath(true);
        Report("seed-restored-after-failed-run", Random.seed == 12345, "seed " + Random.seed);
        Ridge2DT_PathTerrain good = Terrain("seed-good", 0.5f, 0, 2, 0);
        good.terrainMaterial = Material(edge, fill, new Rect(0, 0, 32, 64), new Rect(32, 0, 32, 64));
        good.fillMode = Ridge2DT_FillMode.EdgeOnly;
        Random.seed = 777;
        good.RebuildFromPath(true);
        Report("seed-restored", Random.seed == 777, "seed " + Random.seed);
        Report("no-material-warns", NoMaterial(), "a build without material changed the mesh");
        // Descriptions sharing one array of pixel rectangles are each converted once.
        Ridge2DT_TerrainMaterial shared = Material(edge, fill);
        Rect[] bodies = { new Rect(32, 0, 32, 64) };
        for (int i = 0; i < 4; i++)
            shared.segmentDescriptions[i].bodyRects = bodies;
        Rect converted = shared.GetBody(Ridge2DT_TerrainDirection.Top, 0);
        Report("shared-rects-converted-once", converted == new Rect(0.125f, 0, 0.125f, 1) &&
               shared.segmentDescriptions[3].bodyRects[0] == converted, "body " + converted);
        // A tile of no width is refused instead of asking for endless tiles.
        Ridge2DT_PathTerrain flat = Terrain("zero-tile", 0, 0, 2, 0);
        flat.terrainMaterial = Material(edge, fill, new Rect(0, 0, 0, 64));
        flat.fillMode = Ridge2DT_FillMode.EdgeOnly;
        flat.RebuildFromPath(true);
        Mesh none = flat.GetComponent<MeshFilter>().sharedMesh;
        Report("zero-width-tile-refused", none != null && none.vertexCount == 0, none == null ? "no mesh" : none.vertexCount + " vertices");
    }

    static bool NoMaterial()
    {
        Ridge2DT_PathTerrain t = Terrain("no-material", 0, 0, 2, 0);
        t.RebuildFromPath(true);
        return t.GetComponent<MeshFilter>().sharedMesh == null;
    }

    static void MissingEdge(Material fill)
    {
        // A filling mode without an edge material still builds, with the last texture size.
        Ridge2DT_PathTerrain t = Terrain("no-edge", 0, 0, 0, 2, 2, 2, 2, 0);
        t.GetComponent<Ridge2D_Path>().closed = true;
        t.terrainMaterial = Material(null, fill, new Rect(0, 0, 0.125f, 1));
        t.terrainMaterial.rectsInPixels = false;
        t.textureUnits = new Vector2(4, 1);
        t.RebuildFromPath(true);
        t.createCollider = true;
        t.RecreateCollider();
        Mesh mesh = t.GetComponent<MeshFilter>().sharedMesh;
        PolygonCollider2D collider = t.GetComponent<PolygonCollider2D>();
        Report("fill-without-edge-material", mesh != null && mesh.subMeshCount == 2 && collider != null && collider.pathCount == 1,
               mesh == null ? "no mesh" : "sub-meshes " + mesh.subMeshCount);
        Ridge2DT_PathTerrain duplicate = Terrain("no-edge", 0, 0, 2, 0);
        duplicate.terrainMaterial = t.terrainMaterial;
        duplicate.GetComponent<MeshFilter>().sharedMesh = mesh;
        duplicate.RebuildFromPath(true);
        Report("duplicate-gets-own-mesh", duplicate.GetComponent<MeshFilter>().sharedMesh != mesh, "the mesh is shared");
    }

    static void Geometry()
    {
        List<Vector2> square = new List<Vector2> { new Vector2(0, 0), new Vector2(0, 1), new Vector2(1, 1), new Vector2(1, 0), new Vector2(0, 0) };
        Vector2 n = Ridge2D_Path.GetNormal(square, 2, true);
        Report("normal-corner", Mathf.Abs(n.x + 0.7071f) < 1e-4f && Mathf.Abs(n.y + 0.7071f) < 1e-4f, "normal " + n);
        Report("direction-tie", Ridge2D_Path.GetDirection(new Vector2(1, 1), Vector2.zero) == Ridge2DT_TerrainDirection.Top, "not Top");
        Rect b = Ridge2D_Path.GetBounds(new List<Vector2> { Vector2.zero, new Vector2(2, 1) });
        Report("bounds", b.x == 0 && b.y == 1 && b.width == 2 && b.height == -1, "bounds " + b);
        Report("segments-touch", Ridge2D_Path.SegmentsIntersect(Vector2.zero, new Vector2(1, 0), new Vector2(1, 0), new Vector2(1, 1)) &&
               !Ridge2D_Path.SegmentsCross(Vector2.zero, new Vector2(1, 0), new Vector2(1, 0), new Vector2(1, 1)), "touching misjudged");
        List<Vector2> smooth = Ridge2D_Path.SmoothSegment(new List<Vector2> { Vector2.zero, new Vector2(2.5f, 0) }, 1, false);
        Report("smooth-two-points", smooth.Count == 4 && smooth[0].x < smooth[1].x && smooth[1].x < smooth[2].x && smooth[2].x < smooth[3].x &&
               smooth[3] == new Vector2(2.5f, 0), "points " + smooth.Count);
        Report("smooth-zero-distance", Ridge2D_Path.SmoothSegment(new List<Vector2> { Vector2.zero, new Vector2(2.5f, 0) }, 0, false).Count == 2, "points inserted");
        Ridge2D_DynamicMesh builder = new Ridge2D_DynamicMesh();
        builder.AddVertex(0, 0, 0);
        builder.AddVertex(1, 0, 0);
        builder.AddVertex(0, 1, 0);
        builder.AddVertex(0, 0, 0, new Vector2(0, 0), new Vector2(0.5f, 0.5f));
        builder.AddFace(0, 1, 2, 3);
        Report("builder-uv2-backfill", builder.uv2s.Count == 4 && builder.uv2s[0] == Vector2.zero && builder.uv2s[3] == new Vector2(0.5f, 0.5f) &&
               string.Join(",", Array.ConvertAll(builder.indices.ToArray(), i => i.ToString())) == "2,1,0,3,2,0", "uv2 or faces wrong");
        Ridge2D_DynamicMesh slab = new Ridge2D_DynamicMesh();
        slab.AddVertex(0, 0, 0);
        slab.AddVertex(1, 0, 0);
        slab.AddVertex(0, 1, 0);
        slab.AddFace(0, 1, 2);
        slab.ExtrudeZ(2, false);
        Report("extrude", slab.VertCount == 6 && slab.verts[0].z == -1 && slab.verts[3].z == 1 && slab.indices[3] == 5 &&
               slab.indices[5] == 3 && slab.indices.Count == 3 + 3 + 18 && slab.uvs.Count == 6, "slab " + slab.VertCount + "/" + slab.indices.Count);
        Ridge2D_ComparisonAdapter<int> adapter = new Ridge2D_ComparisonAdapter<int>((x, y) => x - y);
        Report("comparison-adapter", adapter.Compare(1, 2) == -1 && adapter.Compare(2, 1) == 1, "order lost");
    }

    static void Animator()
    {
        Ridge2D_FrameAnimation loop = Sheet("Walk", Ridge2D_AnimationWrap.Loop, 0.1f, 0.2f, 0.3f);
        Report("frame-at-loop", loop.GetFrameAt(0.65f) == 10 && loop.GetFrameAt(0.1f) == 11, "cells " + loop.GetFrameAt(0.65f) + "," + loop.GetFrameAt(0.1f));
        float time = 0.7f;
        bool ended = loop.CheckEnd(ref time);
        Report("check-end-loop", ended && Mathf.Abs(time - 0.1f) < 1e-5f, "time " + time);
        Ridge2D_FrameAnimation clamp = Sheet("c", Ridge2D_AnimationWrap.Clamp, 0.5f);
        time = 2;
        Report("check-end-clamp", clamp.CheckEnd(ref time) && time == 0.5f && clamp.GetFrameAt(2) == 10, "time " + time);
    }

    public static Ridge2D_FrameAnimation Sheet(string name, Ridge2D_AnimationWrap wrap, params float[] durations)
    {
        Ridge2D_FrameAnimation animation = new Ridge2D_FrameAnimation(name);
        animation.wrapMode = wrap;
        for (int i = 0; i < durations.Length; i++)
            animation.frames.Add(new Ridge2D_Frame { cell = 10 + i, duration = durations[i] });
        animation.RecomputeDuration();
        return animation;
    }

    static void Examples(Material edge)
    {
        GameObject quad = new GameObject("quad");
        quad.AddComponent<MeshFilter>();
        quad.AddComponent<MeshRenderer>().sharedMaterial = edge;
        Ridge2D_SpriteQuad sprite = quad.AddComponent<Ridge2D_SpriteQuad>();
        sprite.uvRect = new Rect(0, 0, 0.25f, 0.5f);
        sprite.Rebuild();
        Vector3[] v = quad.GetComponent<MeshFilter>().sharedMesh.vertices;
        Report("sprite-quad", v.Length == 4 && v[0] == new Vector3(-1, -0.5f, 0) && v[2] == new Vector3(1, 0.5f, 0) &&
               quad.GetComponent<MeshFilter>().sharedMesh.name == "SpriteQuad_" + quad.GetInstanceID(), "corners " + (v.Length > 2 ? v[0] + " " + v[2] : "none"));
        sprite.uvRect = new Rect(0, 0, 1, 1);
        sprite.sliced = true;
        sprite.Rebuild();
        Mesh sliced = quad.GetComponent<MeshFilter>().sharedMesh;
        Vector3[] s = sliced.vertices;
        Vector2[] uv = sliced.uv;
        Report("sprite-quad-sliced", s.Length == 16 && sliced.triangles.Length == 54 && Mathf.Abs(s[1].x + 0.4f) < 1e-6f &&
               Mathf.Abs(s[8].x - 0.4f) < 1e-6f && Mathf.Abs(s[8].y - 0.4f) < 1e-6f && Mathf.Abs(uv[2].x - 0.1f) < 1e-6f &&
               Mathf.Abs(uv[8].y - 0.9f) < 1e-6f, "grid " + (s.Length > 8 ? s[1] + " " + s[8] : "short"));
    }
}

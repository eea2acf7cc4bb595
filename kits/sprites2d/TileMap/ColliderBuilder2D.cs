using System.Collections.Generic;
using VeltoEngine;

namespace Pix2dRuntime.TileMap
{
    /// EdgeCollider2D polylines a chunk: the outlines of its tiles' box and
    /// path colliders, coincident points merged, edges that occur twice
    /// removed, the rest chained with collinear points dropped.
    public static class ColliderBuilder2D
    {
        // Counter-clockwise around the box points (lo,lo) (hi,lo) (hi,hi)
        // (lo,hi), and the same loop the other way.
        static readonly int[] forwardEdges = { 0, 1, 1, 2, 2, 3, 3, 0 };
        static readonly int[] reversedEdges = { 0, 3, 3, 2, 2, 1, 1, 0 };

        static readonly List<Vector2> pointList = new List<Vector2>();
        static readonly List<int> edgeList = new List<int>();

        public static void Build(Pix2dTileMap map, bool forceBuild)
        {
            LayerInfo[] records = map.data.Layers;
            for (int i = 0; i < map.layers.Length && i < records.Length; ++i)
            {
                Layer layer = map.layers[i];
                if (layer.IsEmpty || !records[i].generateCollider)
                    continue;
                for (int cy = 0; cy < layer.numRows; ++cy)
                    for (int cx = 0; cx < layer.numColumns; ++cx)
                    {
                        SpriteChunk chunk = layer.GetChunk(cx, cy);
                        if ((!forceBuild && !chunk.dirty) || chunk.IsEmpty)
                            continue;
                        BuildChunkColliders(map, chunk, cx * layer.chunkWidth, cy * layer.chunkHeight);
                        foreach (EdgeCollider2D edge in chunk.edgeColliders)
                            if (edge != null)
                                edge.sharedMaterial = records[i].physicsMaterial2D;
                    }
            }
        }

        public static void BuildChunkColliders(Pix2dTileMap map, SpriteChunk chunk, int baseX, int baseY)
        {
            Vector2[] points = null;
            int[] edges = null;
            CollectChunkEdges(map, chunk, baseX, baseY, ref points, ref edges);
            if (edges.Length > 4)
            {
                points = MergeClosePoints(points, ref edges);
                edges = DropSharedEdges(edges);
            }
            List<Vector2[]> lines = ChainEdges(points, edges);
            if (chunk.meshCollider != null)
            {
                Pix2dObjectUtility.DestroyImmediate(chunk.meshCollider);
                chunk.meshCollider = null;
            }
            List<EdgeCollider2D> colliders = chunk.edgeColliders;
            if (lines.Count == 0 || chunk.gameObject == null)
            {
                foreach (EdgeCollider2D edge in colliders)
                    if (edge != null)
                        Pix2dObjectUtility.DestroyImmediate(edge);
                colliders.Clear();
                return;
            }
            for (int k = lines.Count; k < colliders.Count; ++k)
                if (colliders[k] != null)
                    Pix2dObjectUtility.DestroyImmediate(colliders[k]);
            if (colliders.Count > lines.Count)
                colliders.RemoveRange(lines.Count, colliders.Count - lines.Count);
            for (int k = 0; k < colliders.Count; ++k)
                if (colliders[k] == null)
                    colliders[k] = chunk.gameObject.AddComponent<EdgeCollider2D>();
            while (colliders.Count < lines.Count)
                colliders.Add(chunk.gameObject.AddComponent<EdgeCollider2D>());
            for (int k = 0; k < lines.Count; ++k)
                colliders[k].points = lines[k];
        }

        public static void CollectChunkEdges(Pix2dTileMap map, SpriteChunk chunk, int baseX, int baseY,
                                             ref Vector2[] points, ref int[] edges)
        {
            pointList.Clear();
            edgeList.Clear();
            Pix2dTileMapData data = map.data;
            Pix2dSpriteCollectionData collection = map.ResolvedCollection;
            Pix2dSpriteDefinition[] defs = collection == null ? new Pix2dSpriteDefinition[0] : collection.spriteDefinitions;
            float offX, ignored;
            data.GetTileOffset(out offX, out ignored);
            int w = map.partitionSizeX, h = map.partitionSizeY;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    int raw = chunk.tileIds[x + y * w];
                    int id = BuilderUtil.TileIdOf(raw);
                    if (id < 0 || id >= defs.Length || defs[id] == null)
                        continue;
                    if (data.tilePrefabs != null && id < data.tilePrefabs.Length && data.tilePrefabs[id] != null)
                        continue;
                    Vector2 tilePos = new Vector2(data.tileSize.x * (x + ((baseY + y) % 2) * offX), data.tileSize.y * y);
                    bool flipX = BuilderUtil.HasTileFlag(raw, Pix2dTileFlags.FlipX);
                    bool flipY = BuilderUtil.HasTileFlag(raw, Pix2dTileFlags.FlipY);
                    bool rot90 = BuilderUtil.HasTileFlag(raw, Pix2dTileFlags.Rot90);
                    bool reverse = flipX ^ flipY;
                    Pix2dSpriteDefinition def = defs[id];
                    if (def.colliderKind == 2)
                    {
                        Vector3[] cp = def.colliderPoints;
                        if (cp == null || cp.Length < 2)
                        {
                            Debug.LogError("Pix2d: sprite " + def.name + " has a box collider without its two points");
                            continue;
                        }
                        int baseIndex = pointList.Count;
                        Vector3 lo = cp[0] - cp[1], hi = cp[0] + cp[1];
                        Vector2[] box = { new Vector2(lo.x, lo.y), new Vector2(hi.x, lo.y), new Vector2(hi.x, hi.y),
                                          new Vector2(lo.x, hi.y) };
                        foreach (Vector2 p in box)
                            pointList.Add(BuilderUtil.TransformTilePoint(map, def, p, flipX, flipY, rot90) + tilePos);
                        foreach (int e in reverse ? reversedEdges : forwardEdges)
                            edgeList.Add(baseIndex + e);
                    }
                    else if (def.colliderKind == 3)
                    {
                        AddPaths(map, def, def.edgePaths, false, reverse, flipX, flipY, rot90, tilePos);
                        AddPaths(map, def, def.polygonPaths, true, reverse, flipX, flipY, rot90, tilePos);
                    }
                }
            points = pointList.ToArray();
            edges = edgeList.ToArray();
        }

        static void AddPaths(Pix2dTileMap map, Pix2dSpriteDefinition def, Pix2dSpriteColliderPath[] paths, bool closed,
                             bool reverse, bool flipX, bool flipY, bool rot90, Vector2 tilePos)
        {
            if (paths == null)
                return;
            foreach (Pix2dSpriteColliderPath path in paths)
            {
                if (path == null || path.points == null || path.points.Length < 2)
                    continue;
                int baseIndex = pointList.Count, n = path.points.Length;
                foreach (Vector2 p in path.points)
                    pointList.Add(BuilderUtil.TransformTilePoint(map, def, p, flipX, flipY, rot90) + tilePos);
                if (!closed)
                {
                    if (!reverse)
                        for (int k = 0; k <= n - 2; ++k) { edgeList.Add(baseIndex + k); edgeList.Add(baseIndex + k + 1); }
                    else
                        for (int k = n - 1; k >= 1; --k) { edgeList.Add(baseIndex + k); edgeList.Add(baseIndex + k - 1); }
                }
                else
                {
                    if (!reverse)
                        for (int k = 0; k < n; ++k) { edgeList.Add(baseIndex + k); edgeList.Add(baseIndex + (k + 1) % n); }
                    else
                        for (int k = n; k >= 1; --k) { edgeList.Add(baseIndex + k % n); edgeList.Add(baseIndex + k - 1); }
                }
            }
        }

        public static Vector2[] MergeClosePoints(Vector2[] points, ref int[] edges)
        {
            Vector3[] flat = new Vector3[points.Length];
            for (int i = 0; i < points.Length; ++i)
                flat[i] = new Vector3(points[i].x, points[i].y, 0f);
            Vector3[] merged = ColliderPointMerge.Merge(flat, edges, true);
            Vector2[] result = new Vector2[merged.Length];
            for (int i = 0; i < merged.Length; ++i)
                result[i] = new Vector2(merged[i].x, merged[i].y);
            return result;
        }

        public static int[] DropSharedEdges(int[] edges)
        {
            return ColliderPointMerge.DropShared(edges, 2);
        }

        public static List<Vector2[]> ChainEdges(Vector2[] points, int[] edges)
        {
            int count = edges.Length / 2;
            bool[] used = new bool[count];
            List<Vector2[]> result = new List<Vector2[]>();
            List<int> chain = new List<int>();
            for (int i = 0; i < count; ++i)
            {
                if (used[i])
                    continue;
                used[i] = true;
                chain.Clear();
                int a = edges[2 * i], b = edges[2 * i + 1];
                chain.Add(a);
                chain.Add(b);
                int end = b;
                Vector2 dir = (points[b] - points[a]).normalized;
                bool grew = true;
                while (grew)
                {
                    grew = false;
                    for (int j = i + 1; j < count; ++j)
                    {
                        if (used[j] || edges[2 * j] != end)
                            continue;
                        Vector2 newDir = (points[edges[2 * j + 1]] - points[edges[2 * j]]).normalized;
                        if (Vector2.Dot(newDir, dir) > 0.999f)
                            chain.RemoveAt(chain.Count - 1);
                        chain.Add(edges[2 * j + 1]);
                        used[j] = true;
                        dir = newDir;
                        end = edges[2 * j + 1];
                        grew = true;
                        break;
                    }
                }
                Vector2[] line = new Vector2[chain.Count];
                for (int k = 0; k < chain.Count; ++k)
                    line[k] = points[chain[k]];
                result.Add(line);
            }
            return result;
        }

        public static int CompareWithTolerance(Vector2 a, Vector2 b)
        {
            return ColliderBuilder3D.CompareWithTolerance(new Vector3(a.x, a.y, 0f), new Vector3(b.x, b.y, 0f));
        }

        public static int CompareEdgeKeys(int[] keys, int i, int j)
        {
            for (int k = 0; k < 2; ++k)
                if (keys[i + k] != keys[j + k])
                    return keys[i + k] - keys[j + k];
            return 0;
        }
    }
}

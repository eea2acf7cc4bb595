using System.Collections.Generic;
using VeltoEngine;

namespace Pix2dRuntime.TileMap
{
    /// One MeshCollider a chunk: the box and mesh colliders of its tiles,
    /// placed and flipped like the tiles, coincident vertices merged and the
    /// walls between neighbouring tiles (faces that occur twice) removed.
    public static class ColliderBuilder3D
    {
        // The four side faces of a tile's box over its corners (bit 1 x,
        // bit 2 y, bit 0 z), wound so that rays from outside hit them (the
        // physics layer's ray test takes counter-clockwise triangles, seen
        // from the ray, as their front); opposite faces split along
        // matching diagonals so that the wall two tiles share is the same
        // two triangles from either side.
        static readonly int[] boxTable = BuildBoxTable();

        static readonly List<Vector3> vertexList = new List<Vector3>();
        static readonly List<int> indexList = new List<int>();

        static int[] BuildBoxTable()
        {
            int[][] faces = { new[] { 0, 1, 5, 4 }, new[] { 2, 6, 7, 3 }, new[] { 0, 2, 3, 1 }, new[] { 4, 5, 7, 6 } };
            int[] table = new int[24];
            for (int f = 0; f < 4; ++f)
            {
                int[] q = faces[f];
                int[] tri = { q[0], q[1], q[2], q[0], q[2], q[3] };
                tri.CopyTo(table, f * 6);
            }
            return table;
        }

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
                        BuildChunkCollider(map, chunk, cx * layer.chunkWidth, cy * layer.chunkHeight);
                        if (chunk.meshCollider != null)
                            chunk.meshCollider.sharedMaterial = records[i].physicMaterial;
                    }
            }
        }

        public static void BuildChunkCollider(Pix2dTileMap map, SpriteChunk chunk, int baseX, int baseY)
        {
            Vector3[] vertices = null;
            int[] indices = null;
            CollectChunkGeometry(map, chunk, baseX, baseY, ref vertices, ref indices);
            if (indices.Length > 6)
            {
                vertices = MergeCloseVertices(vertices, ref indices);
                indices = DropSharedFaces(indices);
            }
            foreach (EdgeCollider2D edge in chunk.edgeColliders)
                if (edge != null)
                    Pix2dObjectUtility.DestroyImmediate(edge);
            chunk.edgeColliders.Clear();
            if (vertices.Length == 0 || chunk.gameObject == null)
            {
                chunk.DestroyColliders(map);
                return;
            }
            if (chunk.colliderMesh != null)
            {
                Pix2dObjectUtility.DestroyImmediate(chunk.colliderMesh);
                chunk.colliderMesh = null;
            }
            if (chunk.meshCollider == null)
            {
                chunk.meshCollider = chunk.gameObject.GetComponent<MeshCollider>();
                if (chunk.meshCollider == null)
                    chunk.meshCollider = chunk.gameObject.AddComponent<MeshCollider>();
            }
            chunk.colliderMesh = Pix2dObjectUtility.CreateMesh();
            chunk.colliderMesh.hideFlags = (HideFlags)Pix2dBaseSprite.MeshHideFlags;
            chunk.colliderMesh.vertices = vertices;
            chunk.colliderMesh.triangles = indices;
            chunk.colliderMesh.RecalculateBounds();
            chunk.meshCollider.sharedMesh = chunk.colliderMesh;
        }

        public static void CollectChunkGeometry(Pix2dTileMap map, SpriteChunk chunk, int baseX, int baseY,
                                                ref Vector3[] vertices, ref int[] indices)
        {
            vertexList.Clear();
            indexList.Clear();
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
                    Vector3 tilePos = new Vector3(data.tileSize.x * (x + ((baseY + y) % 2) * offX), data.tileSize.y * y, 0f);
                    bool flipX = BuilderUtil.HasTileFlag(raw, Pix2dTileFlags.FlipX);
                    bool flipY = BuilderUtil.HasTileFlag(raw, Pix2dTileFlags.FlipY);
                    bool rot90 = BuilderUtil.HasTileFlag(raw, Pix2dTileFlags.Rot90);
                    bool reverse = flipX ^ flipY;
                    Pix2dSpriteDefinition def = defs[id];
                    int baseIndex = vertexList.Count;
                    Vector3[] points = def.colliderPoints;
                    if (def.colliderKind == 2)
                    {
                        if (points == null || points.Length < 2)
                        {
                            Debug.LogError("Pix2d: sprite " + def.name + " has a box collider without its two points");
                            continue;
                        }
                        // A box turned or mirrored about the tile centre is a box
                        // again: its corners are laid out afresh, so every tile's
                        // walls split along the same diagonals and a wall between
                        // tiles of different flags still cancels.
                        Vector3 a = BuilderUtil.TransformTileVertex(map, def, points[0] - points[1], flipX, flipY, rot90);
                        Vector3 b = BuilderUtil.TransformTileVertex(map, def, points[0] + points[1], flipX, flipY, rot90);
                        Vector3 lo = Vector3.Min(a, b), hi = Vector3.Max(a, b);
                        for (int k = 0; k < 8; ++k)
                            vertexList.Add(new Vector3((k & 2) != 0 ? hi.x : lo.x, (k & 4) != 0 ? hi.y : lo.y,
                                                       (k & 1) != 0 ? hi.z : lo.z) + tilePos);
                        for (int j = 0; j < boxTable.Length; ++j)
                            indexList.Add(baseIndex + boxTable[j]);
                    }
                    else if (def.colliderKind == 3)
                    {
                        int[] triangles = def.colliderTriangles;
                        if (points == null || triangles == null || !IndicesWithin(triangles, points.Length))
                        {
                            Debug.LogError("Pix2d: sprite " + def.name + " has a mesh collider whose triangles are not its points'");
                            continue;
                        }
                        foreach (Vector3 p in points)
                            vertexList.Add(BuilderUtil.TransformTileVertex(map, def, p, flipX, flipY, rot90) + tilePos);
                        for (int j = 0; j < triangles.Length; ++j)
                            indexList.Add(baseIndex + triangles[reverse ? triangles.Length - 1 - j : j]);
                    }
                }
            vertices = vertexList.ToArray();
            indices = indexList.ToArray();
        }

        static bool IndicesWithin(int[] indices, int count)
        {
            if (indices.Length % 3 != 0)
                return false;
            foreach (int i in indices)
                if (i < 0 || i >= count)
                    return false;
            return true;
        }

        public static Vector3[] MergeCloseVertices(Vector3[] vertices, ref int[] indices)
        {
            return ColliderPointMerge.Merge(vertices, indices, false);
        }

        public static int[] DropSharedFaces(int[] indices)
        {
            return ColliderPointMerge.DropShared(indices, 3);
        }

        /// The per-axis comparison with the 0.01 tolerance (a difference that
        /// is not a number counts as within it).
        public static int CompareWithTolerance(Vector3 a, Vector3 b)
        {
            float[] d = { a.x - b.x, a.y - b.y, a.z - b.z };
            foreach (float diff in d)
                if (System.Math.Abs(diff) > ColliderPointMerge.Tolerance)
                    return diff > 0 ? 1 : -1;
            return 0;
        }

        public static int CompareTriangleKeys(int[] keys, int i, int j)
        {
            for (int k = 0; k < 3; ++k)
                if (keys[i + k] != keys[j + k])
                    return keys[i + k] - keys[j + k];
            return 0;
        }
    }
}

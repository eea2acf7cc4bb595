using System.Collections.Generic;
using VeltoEngine;

namespace Pix2dRuntime.TileMap
{
    /// Turns a map's tiles into one mesh a chunk: each tile's sprite
    /// geometry placed, mirrored and turned by its flags, tinted from the
    /// colour channel's corner grid, one submesh a material used. The
    /// working lists are class-wide and reused: not re-entrant.
    public static class RenderMeshBuilder
    {
        const int MaxMeshVertices = 65535;

        static readonly List<Vector3> positions = new List<Vector3>();
        static readonly List<Vector2> uvs = new List<Vector2>();
        static readonly List<Color> colors = new List<Color>();
        static readonly List<List<int>> indexLists = new List<List<int>>();
        static readonly List<Material> usedMaterials = new List<Material>();

        public static void Build(Pix2dTileMap map, bool editMode, bool force)
        {
            Pix2dTileMapData data = map.data;
            bool skipPrefabTiles = !editMode;
            bool incremental = !force;
            LayerInfo[] records = data.Layers;
            for (int i = 0; i < data.NumLayers && i < map.layers.Length; ++i)
            {
                Layer layer = map.layers[i];
                if (layer.IsEmpty)
                    continue;
                LayerInfo info = records[i];
                bool useColor = info.useColor && map.colorChannel != null && !map.colorChannel.IsEmpty;
                bool applySorting = data.useSortingLayers;
                for (int cy = 0; cy < layer.numRows; ++cy)
                    for (int cx = 0; cx < layer.numColumns; ++cx)
                    {
                        SpriteChunk chunk = layer.GetChunk(cx, cy);
                        ColorChunk colorChunk = map.colorChannel == null ? null : map.colorChannel.GetChunk(cx, cy);
                        if (incremental && (colorChunk == null || !colorChunk.dirty) && !chunk.dirty)
                            continue;
                        if (chunk.mesh != null)
                            chunk.mesh.Clear();
                        if (chunk.IsEmpty)
                            continue;
                        if (editMode || !info.skipRenderAtRuntime)
                        {
                            BuildForChunk(map, chunk, colorChunk, useColor, skipPrefabTiles, cx * layer.chunkWidth,
                                          cy * layer.chunkHeight);
                            if (chunk.gameObject != null && applySorting)
                            {
                                Renderer renderer = chunk.gameObject.GetComponent<Renderer>();
                                if (renderer != null)
                                {
                                    renderer.sortingLayerName = info.sortingLayerName;
                                    renderer.sortingOrder = info.sortingOrder;
                                }
                            }
                        }
                        if (chunk.mesh != null)
                            map.ChunkMeshBuilt(chunk.mesh);
                    }
            }
        }

        public static void BuildForChunk(Pix2dTileMap map, SpriteChunk chunk, ColorChunk colorChunk, bool useColor,
                                         bool skipPrefabTiles, int column0, int row0)
        {
            Pix2dTileMapData data = map.data;
            Pix2dSpriteCollectionData collection = map.ResolvedCollection;
            if (collection == null)
                return;
            int[] tileIds = chunk.tileIds;
            Vector3 s = data.tileSize;
            Pix2dSpriteDefinition[] defs = collection.spriteDefinitions;
            int spriteCount = defs.Length;
            GameObject[] prefabs = data.tilePrefabs;
            Pix2dSpriteDefinition firstValid = collection.FirstValidDefinition;
            bool recalcNormals = firstValid != null && firstValid.normals != null && firstValid.normals.Length > 0;
            Color32 plain32 = useColor && map.colorChannel != null ? (Color32)map.colorChannel.clearColor
                                                                    : (Color32)Color.white;
            Color plain = plain32;
            if (colorChunk == null || colorChunk.IsEmpty)
                useColor = false;
            Color32[] corners = useColor ? colorChunk.colors : null;

            positions.Clear();
            uvs.Clear();
            colors.Clear();
            int materialCount = collection.materials == null ? 0 : collection.materials.Length;
            while (indexLists.Count < materialCount)
                indexLists.Add(new List<int>());
            for (int m = 0; m < indexLists.Count; ++m)
                indexLists[m].Clear();

            int x0, x1, dx, y0, y1, dy;
            BuilderUtil.ChunkVisitOrder(data.sortMethod, map.partitionSizeX, map.partitionSizeY, out x0, out x1, out dx,
                                        out y0, out y1, out dy);
            float offX, ignored;
            data.GetTileOffset(out offX, out ignored);
            int stride = map.partitionSizeX + 1;
            for (int y = y0; y != y1; y += dy)
                for (int x = x0; x != x1; x += dx)
                {
                    int raw = tileIds[y * map.partitionSizeX + x];
                    int id = BuilderUtil.TileIdOf(raw);
                    bool flipX = BuilderUtil.HasTileFlag(raw, Pix2dTileFlags.FlipX);
                    bool flipY = BuilderUtil.HasTileFlag(raw, Pix2dTileFlags.FlipY);
                    bool rot90 = BuilderUtil.HasTileFlag(raw, Pix2dTileFlags.Rot90);
                    float shift = ((row0 + y) & 1) != 0 ? offX : 0f;
                    Vector3 corner = new Vector3(s.x * (x + shift), s.y * y, 0f);
                    if (id < 0 || id >= spriteCount)
                        continue;
                    if (skipPrefabTiles && prefabs != null && id < prefabs.Length && prefabs[id] != null)
                        continue;
                    Pix2dSpriteDefinition def = defs[id];
                    if (def == null || def.positions == null || def.indices == null)
                        continue;
                    if (def.materialIndex < 0 || def.materialIndex >= materialCount)
                        continue;
                    int baseIndex = positions.Count;
                    if (baseIndex + def.positions.Length > MaxMeshVertices)
                    {
                        Debug.LogError("Pix2d: tile map " + map.name + " has a chunk of more than " + MaxMeshVertices +
                                       " vertices; the rest of it is not drawn");
                        y = y1 - dy;
                        break;
                    }
                    Color c00 = default(Color), c10 = default(Color), c01 = default(Color), c11 = default(Color);
                    Vector3 half = s * 0.5f;
                    Vector3 centre = def.untrimmedBounds != null && def.untrimmedBounds.Length > 0 ? def.untrimmedBounds[0] : Vector3.zero;
                    if (useColor)
                    {
                        c00 = corners[y * stride + x];
                        c10 = corners[y * stride + x + 1];
                        c01 = corners[(y + 1) * stride + x];
                        c11 = corners[(y + 1) * stride + x + 1];
                    }
                    for (int k = 0; k < def.positions.Length; ++k)
                    {
                        Vector3 v = BuilderUtil.TransformTileVertex(map, def, def.positions[k], flipX, flipY, rot90);
                        Color colour = plain;
                        if (useColor)
                        {
                            Vector3 t = (v - centre) + half;
                            float u = Mathf.Clamp01(t.x / s.x), w = Mathf.Clamp01(t.y / s.y);
                            colour = Color.Lerp(Color.Lerp(c00, c10, u), Color.Lerp(c01, c11, u), w);
                        }
                        positions.Add(corner + v);
                        colors.Add(colour);
                        uvs.Add(def.uvs[k]);
                    }
                    bool reverse = flipX ^ flipY;
                    List<int> list = indexLists[def.materialIndex];
                    int n = def.indices.Length;
                    for (int j = 0; j < n; ++j)
                        list.Add(baseIndex + (reverse ? def.indices[n - 1 - j] : def.indices[j]));
                }

            if (chunk.mesh == null)
            {
                chunk.mesh = Pix2dObjectUtility.CreateMesh();
                chunk.mesh.hideFlags = (HideFlags)Pix2dBaseSprite.MeshHideFlags;
            }
            Mesh mesh = chunk.mesh;
            mesh.vertices = positions.ToArray();
            mesh.uv = uvs.ToArray();
            mesh.colors = colors.ToArray();
            usedMaterials.Clear();
            for (int m = 0; m < materialCount; ++m)
                if (indexLists[m].Count > 0)
                    usedMaterials.Add(collection.materialInstances[m]);
            if (usedMaterials.Count > 0)
            {
                mesh.subMeshCount = usedMaterials.Count;
                if (chunk.gameObject != null)
                {
                    Renderer renderer = chunk.gameObject.GetComponent<Renderer>();
                    if (renderer != null)
                        renderer.sharedMaterials = usedMaterials.ToArray();
                }
                int submesh = 0;
                for (int m = 0; m < materialCount; ++m)
                    if (indexLists[m].Count > 0)
                        mesh.SetTriangles(indexLists[m].ToArray(), submesh++);
            }
            mesh.RecalculateBounds();
            if (recalcNormals)
                mesh.RecalculateNormals();
            if (chunk.gameObject != null)
            {
                MeshFilter filter = chunk.gameObject.GetComponent<MeshFilter>();
                if (filter != null)
                    filter.sharedMesh = mesh;
            }
        }
    }
}

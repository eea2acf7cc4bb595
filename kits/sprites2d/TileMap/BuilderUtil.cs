using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

namespace Pix2dRuntime.TileMap
{
    /// The bookkeeping of a tile map build: layers kept in step with the
    /// data, the render hierarchy (root, a layer object each, a chunk object
    /// each), visit orders, tile prefab instances, and the raw value and
    /// tile vertex helpers. The scratch lists are class-wide: not re-entrant.
    public static class BuilderUtil
    {
        public const string RenderRootSuffix = " Render Data";
        public const string ChunkPrefix = "Chunk ";
        public const string ChunkSeparator = "_";
        public const string TilePrefabsRootName = "Tile Prefabs";

        static List<int> spawnedX = new List<int>();
        static List<int> spawnedY = new List<int>();
        static List<int> spawnedLayer = new List<int>();
        static List<GameObject> spawnedInstances = new List<GameObject>();

        public static int TileIdOf(int raw) { return raw == -1 ? -1 : raw & 0x00FFFFFF; }

        public static bool HasTileFlag(int raw, Pix2dTileFlags flag) { return raw != -1 && (raw & (int)flag) != 0; }

        public static void SetTileFlag(ref int raw, Pix2dTileFlags flag, bool on)
        {
            if (raw == -1)
                return;
            if (on)
                raw |= (int)flag;
            else
                raw &= ~(int)flag;
        }

        public static void ToggleTileFlag(ref int raw, Pix2dTileFlags flag)
        {
            if (raw == -1)
                return;
            raw ^= (int)flag;
        }

        public static Vector3 TransformTileVertex(Pix2dTileMap map, Pix2dSpriteDefinition definition, Vector3 v,
                                                  bool flipX, bool flipY, bool rot90)
        {
            Vector2 p = TransformTilePoint(map, definition, new Vector2(v.x, v.y), flipX, flipY, rot90);
            return new Vector3(p.x, p.y, v.z);
        }

        public static Vector2 TransformTilePoint(Pix2dTileMap map, Pix2dSpriteDefinition definition, Vector2 p,
                                                 bool flipX, bool flipY, bool rot90)
        {
            Pix2dTileMapData data = map.data;
            float cx = data.tileOrigin.x + 0.5f * data.tileSize.x;
            float cy = data.tileOrigin.y + 0.5f * data.tileSize.y;
            float dx = p.x - cx, dy = p.y - cy;
            if (rot90)
            {
                float t = dx;
                dx = dy;
                dy = -t;
            }
            if (flipX)
                dx = -dx;
            if (flipY)
                dy = -dy;
            return new Vector2(cx + dx, cy + dy);
        }

        public static void SyncLayersWithData(Pix2dTileMap map)
        {
            LayerInfo[] records = map.data.Layers;
            Layer[] old = map.layers;
            Layer[] layers = new Layer[records.Length];
            for (int i = 0; i < records.Length; ++i)
            {
                Layer found = null;
                if (old != null)
                    foreach (Layer layer in old)
                        if (layer != null && layer.hash == records[i].hash)
                        {
                            found = layer;
                            break;
                        }
                layers[i] = found ?? new Layer(records[i].hash, map.width, map.height, map.partitionSizeX, map.partitionSizeY);
            }
            map.layers = layers;
            if (map.colorChannel == null)
                map.colorChannel = new ColorChannel(map.width, map.height, map.partitionSizeX, map.partitionSizeY);
        }

        public static Vector3 TileLocalPosition(Pix2dTileMap map, int x, int y)
        {
            return new Vector3(map.data.tileSize.x * x, map.data.tileSize.y * y, 0f);
        }

        // Set only what differs: moving a chunk that holds a collider costs
        // the physics a fresh shape even when the value is the same.
        static void Place(Transform t, Vector3 localPosition)
        {
            if (!Same(t.localPosition, localPosition))
                t.localPosition = localPosition;
            Quaternion r = t.localRotation;
            if (r.x != 0f || r.y != 0f || r.z != 0f || r.w != 1f)
                t.localRotation = Quaternion.identity;
            if (!Same(t.localScale, Vector3.one))
                t.localScale = Vector3.one;
        }

        static bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

        static void SetObjectLayer(GameObject go, int objectLayer)
        {
            if (go.layer != objectLayer)
                go.layer = objectLayer;
        }

        public static void BuildChunkObjects(Pix2dTileMap map, bool editMode, Dictionary<Layer, bool> layerActive)
        {
            Pix2dTileMapData data = map.data;
            if (map.renderRoot == null)
                map.renderRoot = Pix2dObjectUtility.CreateGameObject(map.name + RenderRootSuffix);
            map.renderRoot.transform.position = map.transform.position;
            LayerInfo[] records = data.Layers;
            float z = 0f;
            for (int i = 0; i < map.layers.Length && i < records.Length; ++i)
            {
                Layer layer = map.layers[i];
                LayerInfo info = records[i];
                if (i > 0)
                    z -= info.z;
                if (layer.IsEmpty && layer.gameObject != null)
                {
                    Pix2dObjectUtility.DestroyImmediate(layer.gameObject);
                    layer.gameObject = null;
                }
                else if (!layer.IsEmpty && layer.gameObject == null)
                {
                    layer.gameObject = Pix2dObjectUtility.CreateGameObject("");
                    Pix2dObjectUtility.SetTransformParent(layer.gameObject.transform, map.renderRoot.transform);
                }
                if (layer.gameObject != null)
                {
                    bool active;
                    if (!editMode && layerActive != null && layerActive.TryGetValue(layer, out active) &&
                        active != layer.gameObject.activeSelf)
                        layer.gameObject.SetActive(active);
                    layer.gameObject.name = info.name ?? "";
                    Place(layer.gameObject.transform, new Vector3(0f, 0f, data.layersFixedZ ? -info.z : z));
                    SetObjectLayer(layer.gameObject, info.objectLayer);
                }
                int x0, x1, dx, y0, y1, dy;
                ChunkVisitOrder(data.sortMethod, layer.numColumns, layer.numRows, out x0, out x1, out dx, out y0, out y1, out dy);
                float chunkZ = 0f;
                for (int cy = y0; cy != y1; cy += dy)
                    for (int cx = x0; cx != x1; cx += dx)
                    {
                        SpriteChunk chunk = layer.GetChunk(cx, cy);
                        bool empty = !editMode && (layer.IsEmpty || chunk.IsEmpty);
                        if (empty && chunk.HasObjects)
                            chunk.DestroyObjects(map);
                        if (!empty && chunk.gameObject == null)
                        {
                            chunk.gameObject = Pix2dObjectUtility.CreateGameObject(ChunkPrefix + cy + ChunkSeparator + cx);
                            Pix2dObjectUtility.SetTransformParent(chunk.gameObject.transform, layer.gameObject.transform);
                            MeshFilter filter = Pix2dObjectUtility.AddComponent<MeshFilter>(chunk.gameObject);
                            Pix2dObjectUtility.AddComponent<MeshRenderer>(chunk.gameObject);
                            chunk.mesh = Pix2dObjectUtility.CreateMesh();
                            chunk.mesh.hideFlags = (HideFlags)Pix2dBaseSprite.MeshHideFlags;
                            filter.sharedMesh = chunk.mesh;
                        }
                        if (chunk.gameObject != null)
                        {
                            Vector3 p = TileLocalPosition(map, cx * map.partitionSizeX, cy * map.partitionSizeY);
                            p.z += chunkZ;
                            Place(chunk.gameObject.transform, p);
                            SetObjectLayer(chunk.gameObject, info.objectLayer);
                            if (editMode)
                                chunk.DestroyColliders(map);
                        }
                        chunkZ -= 0.000001f;
                    }
            }
        }

        public static void ChunkVisitOrder(SortMethod sortMethod, int w, int h, out int x0, out int x1, out int dx,
                                           out int y0, out int y1, out int dy)
        {
            int method = (int)sortMethod;
            if (method < 0 || method > 3)
            {
                Debug.LogError("Pix2d: tile map sort method " + method + " is not 0 to 3; drawing in order 0");
                method = 0;
            }
            bool columnsDown = method == 2 || method == 3, rowsDown = method == 1 || method == 3;
            x0 = columnsDown ? w - 1 : 0;
            x1 = columnsDown ? -1 : w;
            dx = columnsDown ? -1 : 1;
            y0 = rowsDown ? h - 1 : 0;
            y1 = rowsDown ? -1 : h;
            dy = rowsDown ? -1 : 1;
        }

        public static void SpawnTilePrefabs(Pix2dTileMap map, bool forceBuild)
        {
            spawnedX = new List<int>();
            spawnedY = new List<int>();
            spawnedLayer = new List<int>();
            spawnedInstances = new List<GameObject>();
            Pix2dTileMapData data = map.data;
            int[] prefabCounts = new int[data.tilePrefabs == null ? 0 : data.tilePrefabs.Length];
            LayerInfo[] records = data.Layers;
            for (int i = 0; i < map.layers.Length && i < records.Length; ++i)
            {
                Layer layer = map.layers[i];
                if (layer.IsEmpty || records[i].skipRenderAtRuntime)
                    continue;
                for (int cy = 0; cy < layer.numRows; ++cy)
                    for (int cx = 0; cx < layer.numColumns; ++cx)
                    {
                        SpriteChunk chunk = layer.GetChunk(cx, cy);
                        if (chunk.IsEmpty || (!forceBuild && !chunk.dirty))
                            continue;
                        SpawnChunkTilePrefabs(map, chunk, cx * layer.chunkWidth, cy * layer.chunkHeight, i, prefabCounts);
                    }
            }
            map.SetTilePrefabInstances(spawnedX, spawnedY, spawnedLayer, spawnedInstances);
        }

        public static void SpawnChunkTilePrefabs(Pix2dTileMap map, SpriteChunk chunk, int baseX, int baseY, int layerIndex,
                                                 int[] prefabCounts)
        {
            Pix2dTileMapData data = map.data;
            GameObject[] prefabs = data.tilePrefabs;
            if (prefabs == null || chunk.gameObject == null)
                return;
            Transform parent = chunk.gameObject.transform;
            float offX, ignored;
            data.GetTileOffset(out offX, out ignored);
            for (int y = 0; y < map.partitionSizeY; ++y)
                for (int x = 0; x < map.partitionSizeX; ++x)
                {
                    int id = TileIdOf(chunk.tileIds[x + y * map.partitionSizeX]);
                    if (id < 0 || id >= prefabs.Length || prefabs[id] == null)
                        continue;
                    GameObject prefab = prefabs[id];
                    prefabCounts[id] += 1;
                    GameObject instance = FindTilePrefabInstance(map, baseX + x, baseY + y, layerIndex);
                    bool found = instance != null;
                    if (!found)
                        instance = Object.Instantiate(prefab, Vector3.zero, Quaternion.identity) as GameObject;
                    if (instance == null)
                        continue;
                    Vector3 pos = new Vector3(data.tileSize.x * (x + ((baseY + y) % 2) * offX), data.tileSize.y * y, 0f);
                    TileInfo info = data.GetTileInfoForSprite(id);
                    if (info != null && info.usePrefabOffset)
                        pos += prefab.transform.position;
                    if (!found)
                        instance.name = prefab.name + ChunkSeparator + prefabCounts[id];
                    Pix2dObjectUtility.SetTransformParent(instance.transform, parent);
                    instance.transform.localPosition = pos;
                    spawnedX.Add(baseX + x);
                    spawnedY.Add(baseY + y);
                    spawnedLayer.Add(layerIndex);
                    spawnedInstances.Add(instance);
                }
        }

        public static GameObject FindTilePrefabInstance(Pix2dTileMap map, int x, int y, int layerIndex)
        {
            int count = map.TilePrefabInstanceCount;
            for (int k = 0; k < count; ++k)
            {
                int rx, ry, rl;
                GameObject instance;
                map.GetTilePrefabInstance(k, out rx, out ry, out rl, out instance);
                if (rx == x && ry == y && rl == layerIndex)
                    return instance;
            }
            return null;
        }

        public static void GatherTilePrefabs(Pix2dTileMap map)
        {
            if (map.renderRoot == null || map.layers == null)
                return;
            if (map.tilePrefabsRoot == null)
            {
                map.tilePrefabsRoot = Pix2dObjectUtility.CreateGameObject(TilePrefabsRootName);
                Pix2dObjectUtility.SetTransformParent(map.tilePrefabsRoot.transform, map.renderRoot.transform);
                Place(map.tilePrefabsRoot.transform, Vector3.zero);
            }
            List<Pix2dTilePrefabInstance> records = map.TilePrefabInstances;
            int count = records.Count;
            bool[] keep = new bool[count];
            foreach (Layer layer in map.layers)
                foreach (SpriteChunk chunk in layer.spriteChannel.chunks)
                {
                    if (chunk.gameObject == null)
                        continue;
                    Transform t = chunk.gameObject.transform;
                    for (int c = 0; c < t.childCount; ++c)
                    {
                        GameObject child = t.GetChild(c).gameObject;
                        for (int k = 0; k < count; ++k)
                            if (records[k].instance == child)
                            {
                                keep[k] = true;
                                break;
                            }
                    }
                }
            List<int> xs = new List<int>(), ys = new List<int>(), ls = new List<int>();
            List<GameObject> instances = new List<GameObject>();
            GameObject[] prefabs = map.data.tilePrefabs;
            for (int k = 0; k < count; ++k)
            {
                Pix2dTilePrefabInstance r = records[k];
                // An instance destroyed by other code is dropped.
                if (r.instance == null)
                    continue;
                if (!keep[k] && r.x >= 0 && r.x < map.width && r.y >= 0 && r.y < map.height)
                {
                    int t = map.GetTile(r.x, r.y, r.layer);
                    keep[k] = t >= 0 && prefabs != null && t < prefabs.Length && prefabs[t] != null;
                }
                if (!keep[k])
                    continue;
                xs.Add(r.x);
                ys.Add(r.y);
                ls.Add(r.layer);
                instances.Add(r.instance);
                Pix2dObjectUtility.SetTransformParent(r.instance.transform, map.tilePrefabsRoot.transform);
            }
            map.SetTilePrefabInstances(xs, ys, ls, instances);
        }
    }
}

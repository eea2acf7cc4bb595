using System;
using System.Collections.Generic;
using Pix2dRuntime.TileMap;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// A tile map in the scene: layers of tiles (sprite ids of one collection
/// with flip and turn flags) cut into chunks, one object and mesh a chunk,
/// with colliders and tile prefab instances outside edit mode. A build
/// regenerates only the chunks changed since the last one unless forced.
public class Pix2dTileMap : MonoBehaviour, Pix2dCollectionUser
{
    [Flags]
    public enum BuildFlags
    {
        Default = 0,
        ForceBuild = 2,
    }

    public string authoringId = "";
    public Pix2dTileMapData data;
    public GameObject renderRoot;
    [SerializeField] Pix2dSpriteCollectionData spriteCollection;
    public Layer[] layers;
    public ColorChannel colorChannel;
    public GameObject tilePrefabsRoot;
    [SerializeField] List<Pix2dTilePrefabInstance> tilePrefabInstances = new List<Pix2dTilePrefabInstance>();
    // Kept with the map for the authoring tools; never read here.
    [SerializeField] int authoringState;
    public int builtCollectionStamp;
    public int width = 128;
    public int height = 128;
    public int partitionSizeX = 32;
    public int partitionSizeY = 32;
    [SerializeField] bool inEditMode;

    public Pix2dSpriteCollectionData SpriteCollection
    {
        get { return spriteCollection; }
        set { spriteCollection = value; }
    }

    public Pix2dSpriteCollectionData ResolvedCollection
    {
        get { return spriteCollection == null ? null : spriteCollection.Resolved; }
    }

    public bool InEditMode { get { return inEditMode; } }

    public Layer[] Layers { get { return layers; } set { layers = value; } }

    public ColorChannel ColorChannel { get { return colorChannel; } set { colorChannel = value; } }

    public GameObject TilePrefabsRoot { get { return tilePrefabsRoot; } set { tilePrefabsRoot = value; } }

    void Awake()
    {
        Pix2dSpriteCollectionData resolved = ResolvedCollection;
        bool upToDate = true;
        if (resolved != null)
            upToDate = resolved.buildStamp == builtCollectionStamp && !resolved.instantiateMaterials;
        if (inEditMode)
        {
            Debug.LogError("Pix2d: tile map " + name + " was saved in edit mode; leaving it");
            EndEditMode();
        }
        else if (!upToDate || (spriteCollection != null && data != null && renderRoot == null))
            Build(BuildFlags.ForceBuild);
    }

    void OnDestroy()
    {
        if (layers != null)
            foreach (Layer layer in layers)
                if (layer != null)
                    layer.DestroyChunkObjects(this);
        if (renderRoot != null)
            Object.DestroyImmediate(renderRoot);
    }

    public void Build() { Build(BuildFlags.Default); }

    public void ForceBuild() { Build(BuildFlags.ForceBuild); }

    public void Build(BuildFlags flags)
    {
        if (data == null || spriteCollection == null)
            return;
        Pix2dSpriteCollectionData resolved = ResolvedCollection;
        int n = resolved == null ? 0 : resolved.spriteDefinitions.Length;
        if (data.tilePrefabs == null)
            data.tilePrefabs = new GameObject[n];
        else if (data.tilePrefabs.Length != n)
        {
            GameObject[] sized = new GameObject[n];
            Array.Copy(data.tilePrefabs, sized, Math.Min(n, data.tilePrefabs.Length));
            data.tilePrefabs = sized;
        }
        BuilderUtil.SyncLayersWithData(this);
        if (resolved != null)
            resolved.AssignMaterialIds();
        bool force = (flags & BuildFlags.ForceBuild) != 0;
        if (resolved != null && resolved.buildStamp != builtCollectionStamp)
            force = true;
        Dictionary<Layer, bool> layerActive = new Dictionary<Layer, bool>();
        foreach (Layer layer in layers)
            if (layer != null && layer.gameObject != null && !layerActive.ContainsKey(layer))
                layerActive.Add(layer, layer.gameObject.activeSelf);
        if (force)
            DestroyChunkChildren();
        BuilderUtil.BuildChunkObjects(this, inEditMode, layerActive);
        RenderMeshBuilder.Build(this, inEditMode, force);
        if (!inEditMode)
        {
            Pix2dSpriteDefinition first = resolved == null ? null : resolved.FirstValidDefinition;
            if (first != null && first.physicsKind == 1)
                ColliderBuilder2D.Build(this, force);
            else
                ColliderBuilder3D.Build(this, force);
            BuilderUtil.SpawnTilePrefabs(this, force);
        }
        foreach (Layer layer in layers)
            layer.ClearDirtyFlags();
        if (colorChannel != null)
            colorChannel.ClearDirtyFlags();
        if (resolved != null)
            builtCollectionStamp = resolved.buildStamp;
    }

    public bool UsesCollection(Pix2dSpriteCollectionData collection)
    {
        if (spriteCollection == null)
            return false;
        if (collection == spriteCollection)
            return true;
        return collection == spriteCollection.Resolved;
    }

    public void EndEditMode()
    {
        inEditMode = false;
        SetTilePrefabsRootActive(true);
        Build(BuildFlags.ForceBuild);
        if (tilePrefabsRoot != null)
        {
            Object.DestroyImmediate(tilePrefabsRoot);
            tilePrefabsRoot = null;
        }
    }

    public void SetTilePrefabsRootActive(bool active)
    {
        if (tilePrefabsRoot != null && tilePrefabsRoot.activeSelf != active)
            tilePrefabsRoot.SetActive(active);
    }

    public void DestroyChunkChildren()
    {
        if (layers == null)
            return;
        BuilderUtil.GatherTilePrefabs(this);
        List<GameObject> children = new List<GameObject>();
        foreach (Layer layer in layers)
            foreach (SpriteChunk chunk in layer.spriteChannel.chunks)
            {
                if (chunk.gameObject == null)
                    continue;
                children.Clear();
                Transform t = chunk.gameObject.transform;
                for (int c = 0; c < t.childCount; ++c)
                    children.Add(t.GetChild(c).gameObject);
                foreach (GameObject child in children)
                    Object.DestroyImmediate(child);
            }
    }

    Layer LayerAt(int layer)
    {
        if (layers == null || layer < 0 || layer >= layers.Length)
            return null;
        return layers[layer];
    }

    public int GetTile(int x, int y, int layer)
    {
        Layer l = LayerAt(layer);
        return l == null ? -1 : l.GetTile(x, y);
    }

    public int GetTileFlags(int x, int y, int layer)
    {
        Layer l = LayerAt(layer);
        return l == null ? 0 : l.GetTileFlags(x, y);
    }

    public void SetTile(int x, int y, int layer, int tile)
    {
        Layer l = LayerAt(layer);
        if (l != null)
            l.SetTile(x, y, tile);
    }

    public void SetTileFlags(int x, int y, int layer, int flags)
    {
        Layer l = LayerAt(layer);
        if (l != null)
            l.SetTileFlags(x, y, flags);
    }

    public void ClearTile(int x, int y, int layer)
    {
        Layer l = LayerAt(layer);
        if (l != null)
            l.ClearTile(x, y);
    }

    public bool GetTileFracAtPosition(Vector3 position, out float x, out float y)
    {
        Vector3 p = transform.worldToLocalMatrix.MultiplyPoint(position);
        Vector3 s = data.tileSize, o = data.tileOrigin;
        switch (data.tileType)
        {
            case TileType.Rectangle:
                x = (p.x - o.x) / s.x;
                y = (p.y - o.y) / s.y;
                return x >= 0 && x < width && y >= 0 && y < height;
            case TileType.Isometric:
                {
                    if (s.x == 0f)
                    {
                        x = y = 0f;
                        return false;
                    }
                    // A pair of rows is one block of s.x by 2 s.y holding a whole
                    // diamond of the even row; its four corners belong to the
                    // odd rows' diamonds. Each corner test measures the point's
                    // angle from a vertex of that diamond in map units, the units
                    // of the edge angle, so every tile proportion works.
                    float edge = Mathf.Atan2(s.y, s.x / 2f);
                    float fx = (p.x - o.x) / s.x, fy = (p.y - o.y) / s.y;
                    // Blocks are counted down from the origin too (floor, not a
                    // cut toward zero): a point left of or below the map lies in
                    // a block outside it, so it never reads as the edge tile.
                    float half = fy * 0.5f;
                    int row2 = Mathf.FloorToInt(half);
                    float fracY = half - row2;
                    int column = Mathf.FloorToInt(fx);
                    float fracX = fx - column;
                    float across = s.x, up = 2f * s.y;
                    x = column;
                    y = row2 * 2;
                    if (fracX > 0.5f)
                    {
                        if (fracY > 0.5f && Mathf.Atan2((1f - fracY) * up, (fracX - 0.5f) * across) < edge)
                            y += 1;
                        else if (fracY < 0.5f && Mathf.Atan2(fracY * up, (fracX - 0.5f) * across) < edge)
                            y -= 1;
                    }
                    else if (fracX < 0.5f)
                    {
                        if (fracY > 0.5f && Mathf.Atan2((fracY - 0.5f) * up, fracX * across) > edge)
                        {
                            y += 1;
                            x -= 1;
                        }
                        else if (fracY < 0.5f && Mathf.Atan2(fracY * up, (0.5f - fracX) * across) < edge)
                        {
                            y -= 1;
                            x -= 1;
                        }
                    }
                    return x >= 0 && x < width && y >= 0 && y < height;
                }
        }
        x = y = 0f;
        return false;
    }

    public bool GetTileAtPosition(Vector3 position, out int x, out int y)
    {
        float fx, fy;
        bool inside = GetTileFracAtPosition(position, out fx, out fy);
        x = (int)fx;
        y = (int)fy;
        return inside;
    }

    public Vector3 GetTilePosition(int x, int y)
    {
        Vector3 s = data.tileSize, o = data.tileOrigin;
        float shift = data.tileType == TileType.Isometric && (y & 1) != 0 ? 0.5f : 0f;
        Vector3 local = new Vector3((x + shift) * s.x + o.x, y * s.y + o.y, 0f);
        return transform.localToWorldMatrix.MultiplyPoint(local);
    }

    public int GetTileIdAtPosition(Vector3 position, int layer)
    {
        Layer l = LayerAt(layer);
        int x, y;
        if (l == null || !GetTileAtPosition(position, out x, out y))
            return -1;
        return l.GetTile(x, y);
    }

    public TileInfo GetTileInfoForTileId(int tileId) { return data.GetTileInfoForSprite(tileId); }

    public Color GetInterpolatedColorAtPosition(Vector3 position)
    {
        Vector3 p = transform.worldToLocalMatrix.MultiplyPoint(position);
        Vector3 s = data.tileSize, o = data.tileOrigin;
        int tx = (int)((p.x - o.x) / s.x), ty = (int)((p.y - o.y) / s.y);
        if (colorChannel == null || colorChannel.IsEmpty)
            return Color.white;
        if (tx < 0 || tx > width - 1 || ty < 0 || ty > height - 1)
            return colorChannel.clearColor;
        int i;
        ColorChunk chunk = colorChannel.LocateVertex(tx, ty, out i);
        if (chunk == null || chunk.IsEmpty)
            return colorChannel.clearColor;
        int stride = partitionSizeX + 1;
        Color c00 = chunk.colors[i], c10 = chunk.colors[i + 1], c01 = chunk.colors[i + stride], c11 = chunk.colors[i + stride + 1];
        float u = (p.x - (tx * s.x + o.x)) / s.x, v = (p.y - (ty * s.y + o.y)) / s.y;
        return Color.Lerp(Color.Lerp(c00, c10, u), Color.Lerp(c01, c11, u), v);
    }

    public int TilePrefabInstanceCount { get { return tilePrefabInstances.Count; } }

    public List<Pix2dTilePrefabInstance> TilePrefabInstances { get { return tilePrefabInstances; } }

    public void GetTilePrefabInstance(int index, out int x, out int y, out int layer, out GameObject instance)
    {
        Pix2dTilePrefabInstance r = tilePrefabInstances[index];
        x = r.x;
        y = r.y;
        layer = r.layer;
        instance = r.instance;
    }

    public void SetTilePrefabInstances(List<int> xs, List<int> ys, List<int> layerIndices, List<GameObject> instances)
    {
        tilePrefabInstances = new List<Pix2dTilePrefabInstance>(instances.Count);
        for (int i = 0; i < instances.Count; ++i)
        {
            Pix2dTilePrefabInstance r = new Pix2dTilePrefabInstance();
            r.x = xs[i];
            r.y = ys[i];
            r.layer = layerIndices[i];
            r.instance = instances[i];
            tilePrefabInstances.Add(r);
        }
    }

    public void ChunkMeshBuilt(Mesh mesh) { }

    public void DestroyMesh(Mesh mesh)
    {
        if (mesh != null)
            Object.DestroyImmediate(mesh);
    }
}

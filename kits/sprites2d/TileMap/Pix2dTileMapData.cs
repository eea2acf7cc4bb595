using System;
using System.Collections.Generic;
using Pix2dRuntime.TileMap;
using VeltoEngine;

/// The shared description of tile maps: tile size and origin, shape, the
/// order tiles are drawn in, the layer records and the per-sprite prefab
/// and info tables. The tiles themselves live in each map's layers.
public class Pix2dTileMapData : ScriptableObject
{
    public const string DefaultLayerName = "Layer 0";
    public const int DefaultLayerHash = 0x70D32B98;

    public GameObject[] tilePrefabs = new GameObject[0];
    public TileInfo[] tileInfo = new TileInfo[0];
    public List<LayerInfo> layers = new List<LayerInfo>();
    public Vector3 tileSize;
    public Vector3 tileOrigin;
    public TileType tileType;
    public SortMethod sortMethod;
    public bool layersFixedZ;
    public bool useSortingLayers;

    void EnsureLayers()
    {
        if (layers == null || layers.Count == 0)
            InitLayers();
    }

    public int NumLayers
    {
        get
        {
            EnsureLayers();
            return layers.Count;
        }
    }

    public LayerInfo[] Layers
    {
        get
        {
            EnsureLayers();
            return layers.ToArray();
        }
    }

    public void InitLayers()
    {
        LayerInfo first = new LayerInfo();
        first.name = DefaultLayerName;
        first.hash = DefaultLayerHash;
        first.z = 0.0f;
        layers = new List<LayerInfo>();
        layers.Add(first);
    }

    public TileInfo GetTileInfoForSprite(int spriteId)
    {
        if (tileInfo == null || spriteId < 0 || spriteId >= tileInfo.Length)
            return null;
        return tileInfo[spriteId];
    }

    public TileInfo[] GetOrCreateTileInfo(int count)
    {
        if (tileInfo != null && tileInfo.Length == count)
            return tileInfo;
        TileInfo[] grown = new TileInfo[count];
        if (tileInfo != null)
            Array.Copy(tileInfo, grown, Math.Min(count, tileInfo.Length));
        for (int i = 0; i < count; ++i)
            if (grown[i] == null)
                grown[i] = new TileInfo();
        tileInfo = grown;
        return tileInfo;
    }

    public void GetTileOffset(out float x, out float y)
    {
        x = tileType == TileType.Isometric ? 0.5f : 0.0f;
        y = 0.0f;
    }
}

using Pix2dRuntime.TileMap;
using VeltoEngine;

/// The tile map bench's loops (bench/kits_sprites2d_tilemap.cpp invokes
/// them): a 128 x 128 map of 16 x 16 chunks with a box collider layer, built
/// in full, against one tile changed and a build (which rebuilds its chunk).
public class TileMapBench : MonoBehaviour
{
    public Pix2dSpriteCollectionData collection;

    const int Size = 128;
    const int Chunk = 16;
    static Pix2dTileMap map;
    static int block;

    void Awake()
    {
        Pix2dTileMapData data = (Pix2dTileMapData)ScriptableObject.CreateInstance(typeof(Pix2dTileMapData));
        data.tileSize = new Vector3(0.05f, 0.05f, 0f);
        data.InitLayers();
        GameObject go = new GameObject("bench-map");
        go.transform.position = new Vector3(-3.2f, -3.2f, 0f);
        map = go.AddComponent<Pix2dTileMap>();
        map.width = Size;
        map.height = Size;
        map.partitionSizeX = Chunk;
        map.partitionSizeY = Chunk;
        map.data = data;
        map.SpriteCollection = collection;
        BuilderUtil.SyncLayersWithData(map);
        block = collection.FindSpriteId("block");
        // Rows of blocks with gaps, so that the colliders have edges to merge.
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if ((x + 2 * y) % 7 != 0)
                    map.layers[0].SetRawTile(x, y, block);
        map.Build(Pix2dTileMap.BuildFlags.ForceBuild);
    }

    /// The chunks of the map's one layer, for the bench to check it.
    public static int Chunks(int which) { return map.layers[0].numColumns * map.layers[0].numRows; }

    public static int FullBuild(int which, int count)
    {
        for (int i = 0; i < count; ++i)
            map.Build(Pix2dTileMap.BuildFlags.ForceBuild);
        return count;
    }

    public static int OneTile(int which, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if ((i & 1) == 0)
                map.ClearTile(40, 40, 0);
            else
                map.layers[0].SetRawTile(40, 40, block);
            map.Build();
        }
        return count;
    }
}

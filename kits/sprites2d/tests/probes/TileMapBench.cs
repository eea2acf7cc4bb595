using Pix2dRuntime.TileMap;
using VeltoEngine;

/// The tile map bench's loops (bench/kits_sprites2d_tilemap.cpp invokes
/// them): a 128 x 128 map of 16 x 16 chunks with a box collider layer, built
/// in full, against one tile changed and a build (which rebuilds its chunk);
/// and the collider points of four chunks (1,024 tiles) merged, against the
/// pass that collects them from the same tiles.
public class TileMapBench : MonoBehaviour
{
    public Pix2dSpriteCollectionData collection;

    const int Size = 128;
    const int Chunk = 16;
    static Pix2dTileMap map;
    static int block;
    static Vector3[][] collected = new Vector3[4][];
    static int[][] collectedIndices = new int[4][];
    static int[][] scratchIndices = new int[4][];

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
        Collect(0, 1);
        for (int k = 0; k < 4; ++k)
            scratchIndices[k] = new int[collectedIndices[k].Length];
    }

    /// The collider geometry of the four chunks at the map's corner.
    public static int Collect(int which, int count)
    {
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < 4; ++k)
            {
                int cx = k & 1, cy = k >> 1;
                ColliderBuilder3D.CollectChunkGeometry(map, map.layers[0].GetChunk(cx, cy), cx * Chunk, cy * Chunk,
                    ref collected[k], ref collectedIndices[k]);
            }
        return count;
    }

    /// The merge of close points over what Collect gathered (the indices are
    /// rewritten, so each merge starts from a copy).
    public static int Merge(int which, int count)
    {
        int points = 0;
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < 4; ++k)
            {
                System.Array.Copy(collectedIndices[k], scratchIndices[k], collectedIndices[k].Length);
                points += ColliderBuilder3D.MergeCloseVertices(collected[k], ref scratchIndices[k]).Length;
            }
        return points > 0 ? count : 0;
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

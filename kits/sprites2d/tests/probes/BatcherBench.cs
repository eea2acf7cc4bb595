using VeltoEngine;

/// The batcher bench's loops (bench/kits_sprites2d_batcher.cpp invokes
/// them): a static batcher of 1,000 sprite records rebuilt, against the
/// floor that fills a mesh with the same vertex, uv, colour and triangle
/// arrays through the Mesh API.
public class BatcherBench : MonoBehaviour
{
    public Pix2dSpriteCollectionData atlas;

    const int Records = 1000;
    static Pix2dStaticSpriteBatcher batcher;
    static Mesh floorMesh;
    static Vector3[] floorVertices;
    static Vector2[] floorUvs;
    static Color32[] floorColors;
    static int[] floorTriangles;

    void Awake()
    {
        GameObject go = new GameObject("bench-batch");
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        batcher = go.AddComponent<Pix2dStaticSpriteBatcher>();
        int quad = atlas.FindSpriteId("quad");
        Pix2dBatchedSprite[] records = new Pix2dBatchedSprite[Records];
        for (int k = 0; k < Records; ++k)
        {
            Pix2dBatchedSprite r = new Pix2dBatchedSprite();
            r.type = Pix2dBatchedSprite.Type.Sprite;
            r.spriteCollection = atlas;
            r.spriteId = quad;
            r.position = new Vector3(-4.5f + 0.3f * (k % 32), -3f + 0.2f * (k / 32), 0f);
            records[k] = r;
        }
        batcher.batchedSprites = records;
        batcher.textMeshData = new Pix2dTextMeshData[0];
        batcher.version = Pix2dStaticSpriteBatcher.CurrentVersion;
        batcher.flags = Pix2dStaticSpriteBatcher.Flags.None;
        batcher.UpdateMatrices();
        batcher.Build();
        Mesh built = batcher.BatchMesh;
        floorVertices = built.vertices;
        floorUvs = built.uv;
        floorColors = built.colors32;
        floorTriangles = built.triangles;
        floorMesh = new Mesh();
    }

    /// The vertices of the batch, for the bench to check it.
    public static int Vertices(int which) { return batcher.BatchMesh == null ? -1 : batcher.BatchMesh.vertexCount; }

    public static int Build(int which, int count)
    {
        for (int i = 0; i < count; ++i)
            batcher.Build();
        return count;
    }

    public static int Floor(int which, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            floorMesh.Clear();
            floorMesh.vertices = floorVertices;
            floorMesh.uv = floorUvs;
            floorMesh.colors32 = floorColors;
            floorMesh.triangles = floorTriangles;
        }
        return count;
    }
}

using System;
using System.Text;
using Pix2dRuntime.TileMap;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// Builds a tile map from the grids of its fields, prints every chunk's
/// mesh (and colliders) for the oracle, rebuilds after one tile change and
/// prints which chunk meshes changed, answers a table of position queries,
/// counts the managed bytes of 120 steady refreshes and, on a 2D map,
/// drops a ball on the tiles and prints where it rests after 3 s.
public class TileMapProbe : MonoBehaviour
{
    public Pix2dSpriteCollectionData collection;
    public int width;
    public int height;
    public int chunkSize;
    public float tileSize;
    public int[] layer0;
    public int[] layer1;
    public int[] colourCorners;
    public float[] queryPoints;
    public int[] queryTiles;
    public bool dropBall;
    // The map was written by the data builder from the same grids: the probe
    // finds it in the scene and first compares its chunks with those the
    // layer and colour-channel calls make from the grids.
    public bool built;

    Pix2dTileMap map;
    int frame;
    long start;
    GameObject ball;
    bool ballPrinted;

    static readonly Vector3 MapOrigin = new Vector3(-4.8f, -3.2f, 0f);
    const float BallRadius = 0.1f;
    const int BallColumn = 7;

    void Start()
    {
        if (built)
        {
            map = (Pix2dTileMap)Object.FindObjectOfType(typeof(Pix2dTileMap));
            CompareWithGrids();
        }
        else
            MakeMap();
        DumpChunks("built");
        CheckMap();
    }

    /// Small staggered-diamond maps of three tile proportions, asked for the
    /// tile under every point of a grid that covers them and their borders.
    void IsometricQueries()
    {
        float[] sizes = { 2f, 1f, 4f, 1f, 1f, 1f };
        for (int k = 0; k + 1 < sizes.Length; k += 2)
        {
            Pix2dTileMapData data = (Pix2dTileMapData)ScriptableObject.CreateInstance(typeof(Pix2dTileMapData));
            data.tileType = TileType.Isometric;
            data.tileSize = new Vector3(sizes[k], sizes[k + 1], 0f);
            data.tileOrigin = new Vector3(0.25f, -0.5f, 0f);
            data.InitLayers();
            GameObject go = new GameObject("iso map");
            go.transform.position = new Vector3(3f, 2f, 0f);
            Pix2dTileMap iso = go.AddComponent<Pix2dTileMap>();
            iso.width = 4;
            iso.height = 5;
            iso.data = data;
            StringBuilder line = new StringBuilder("tm iso ");
            line.Append(ProbeLog.F(sizes[k])).Append(' ').Append(ProbeLog.F(sizes[k + 1]));
            float step = sizes[k] / 8f + 0.0137f;
            for (float py = -1.3f; py < 6.5f * sizes[k + 1]; py += sizes[k + 1] / 4f + 0.0071f)
                for (float px = -0.9f; px < 4.9f * sizes[k]; px += step)
                {
                    float fx, fy;
                    bool inside = iso.GetTileFracAtPosition(new Vector3(px + 3f, py + 2f, 0f), out fx, out fy);
                    line.Append(' ').Append(ProbeLog.F(px)).Append(',').Append(ProbeLog.F(py)).Append(',')
                        .Append(inside ? 1 : 0).Append(',').Append(ProbeLog.F(fx)).Append(',').Append(ProbeLog.F(fy));
                }
            ProbeLog.Line(line.ToString());
            Object.Destroy(go);
        }
    }

    /// The map as the toolkit's calls make it from the grids.
    void MakeMap()
    {
        Pix2dTileMapData data = (Pix2dTileMapData)ScriptableObject.CreateInstance(typeof(Pix2dTileMapData));
        data.tileSize = new Vector3(tileSize, tileSize, 0f);
        data.InitLayers();
        LayerInfo second = new LayerInfo();
        second.name = "Layer 1";
        second.hash = 2;
        second.z = 0.1f;
        second.generateCollider = false;
        data.layers.Add(second);

        GameObject go = new GameObject("map");
        go.transform.position = MapOrigin;
        map = go.AddComponent<Pix2dTileMap>();
        map.width = width;
        map.height = height;
        map.partitionSizeX = chunkSize;
        map.partitionSizeY = chunkSize;
        map.data = data;
        map.SpriteCollection = collection;
        BuilderUtil.SyncLayersWithData(map);
        int[][] grids = { layer0, layer1 };
        for (int l = 0; l < 2; ++l)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (grids[l][x + y * width] != -1)
                        map.layers[l].SetRawTile(x, y, grids[l][x + y * width]);
        for (int i = 0; i < colourCorners.Length; i += 6)
            map.colorChannel.SetColor(colourCorners[i], colourCorners[i + 1],
                                      new Color32((byte)colourCorners[i + 2], (byte)colourCorners[i + 3],
                                                  (byte)colourCorners[i + 4], (byte)colourCorners[i + 5]));
        map.Build();
    }

    /// Every chunk of the loaded map against the same chunk made by the
    /// layer and colour-channel calls: "tm built-chunks equal N" or the first
    /// difference.
    void CompareWithGrids()
    {
        int[][] grids = { layer0, layer1 };
        int compared = 0;
        string difference = null;
        for (int l = 0; l < 2 && difference == null; ++l)
        {
            Layer own = map.layers[l];
            Layer made = new Layer(own.hash, width, height, chunkSize, chunkSize);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (grids[l][x + y * width] != -1)
                        made.SetRawTile(x, y, grids[l][x + y * width]);
            if (own.numColumns != made.numColumns || own.numRows != made.numRows ||
                own.spriteChannel.chunks.Length != made.spriteChannel.chunks.Length)
                difference = "layer " + l + " sizes";
            for (int c = 0; difference == null && c < made.spriteChannel.chunks.Length; ++c, ++compared)
                if (!SameInts(own.spriteChannel.chunks[c].tileIds, made.spriteChannel.chunks[c].tileIds))
                    difference = "layer " + l + " chunk " + c;
        }
        ColorChannel colours = new ColorChannel(width, height, chunkSize, chunkSize);
        for (int i = 0; i < colourCorners.Length; i += 6)
            colours.SetColor(colourCorners[i], colourCorners[i + 1],
                             new Color32((byte)colourCorners[i + 2], (byte)colourCorners[i + 3],
                                         (byte)colourCorners[i + 4], (byte)colourCorners[i + 5]));
        ColorChunk[] ownColours = map.colorChannel.chunks;
        if (difference == null && ownColours.Length != colours.chunks.Length)
            difference = "colour chunk count";
        for (int c = 0; difference == null && c < ownColours.Length; ++c, ++compared)
            if (!SameColours(ownColours[c].colors, colours.chunks[c].colors))
                difference = "colour chunk " + c;
        ProbeLog.Line(difference == null ? "tm built-chunks equal " + compared : "tm built-chunks differ at " + difference);
    }

    static bool SameInts(int[] a, int[] b)
    {
        if (a.Length != b.Length)
            return false;
        for (int i = 0; i < a.Length; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    static bool SameColours(Color32[] a, Color32[] b)
    {
        if (a.Length != b.Length)
            return false;
        for (int i = 0; i < a.Length; ++i)
            if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a)
                return false;
        return true;
    }

    /// A tile change, the queries and the rays or the ball, on whichever map.
    void CheckMap()
    {
        // One tile change and a build: only its chunk's mesh may change.
        Vector3[][] before = ChunkVertices();
        map.ClearTile(41, 40, 0);
        map.Build();
        Vector3[][] after = ChunkVertices();
        StringBuilder changed = new StringBuilder("tm changed");
        for (int i = 0; i < before.Length; ++i)
            if (!Same(before[i], after[i]))
                changed.Append(' ').Append(i);
        ProbeLog.Line(changed.ToString());
        // Put it back, so that the picture shows the grid as given.
        map.layers[0].SetRawTile(41, 40, layer0[41 + 40 * width]);
        map.Build();

        for (int i = 0; i + 1 < queryPoints.Length; i += 2)
        {
            Vector3 p = new Vector3(queryPoints[i], queryPoints[i + 1], 0f) + MapOrigin;
            int x, y;
            bool inside = map.GetTileAtPosition(p, out x, out y);
            ProbeLog.Line("tm at " + ProbeLog.F(queryPoints[i]) + " " + ProbeLog.F(queryPoints[i + 1]) + " " +
                          (inside ? 1 : 0) + " " + x + " " + y);
        }
        for (int i = 0; i + 1 < queryTiles.Length; i += 2)
        {
            Vector3 p = map.GetTilePosition(queryTiles[i], queryTiles[i + 1]);
            ProbeLog.Line("tm position " + queryTiles[i] + " " + queryTiles[i + 1] + " " + ProbeLog.F(p.x) + " " +
                          ProbeLog.F(p.y) + " " + ProbeLog.F(p.z));
        }
        ProbeLog.Line("tm out-of-range " + map.GetTile(-1, 0, 0) + " " + map.GetTile(0, 0, 2) + " " + map.GetTile(100, 0, 0));
        IsometricQueries();

        if (!dropBall)
            RayChecks();
        else
        {
            int top = height - 1;
            while (top >= 0 && layer0[BallColumn + top * width] == -1)
                --top;
            ball = new GameObject("ball");
            ball.transform.position = MapOrigin + new Vector3((BallColumn + 0.5f) * tileSize, (top + 1) * tileSize + 0.6f, 0f);
            ball.AddComponent<Rigidbody2D>();
            CircleCollider2D circle = ball.AddComponent<CircleCollider2D>();
            circle.radius = BallRadius;
            ProbeLog.Line("tm ball column " + BallColumn + " top " + ProbeLog.F(MapOrigin.y + (top + 1) * tileSize));
        }
    }

    // Straight down onto the top of each column's highest tile.
    void RayChecks()
    {
        for (int x = 0; x < 31; x += 3)
        {
            int top = height - 1;
            while (top >= 0 && layer0[x + top * width] == -1)
                --top;
            Vector3 from = MapOrigin + new Vector3((x + 0.5f) * tileSize, height * tileSize + 1f, 0f);
            RaycastHit hit;
            bool got = Physics.Raycast(from, Vector3.down, out hit, 100f);
            ProbeLog.Line("tm ray " + x + " " + (got ? 1 : 0) + " " + ProbeLog.F(got ? hit.point.y : 0f) + " " +
                          ProbeLog.F(MapOrigin.y + (top + 1) * tileSize));
        }
    }

    static bool Same(Vector3[] a, Vector3[] b)
    {
        if (a.Length != b.Length)
            return false;
        for (int i = 0; i < a.Length; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    Vector3[][] ChunkVertices()
    {
        int count = 0;
        foreach (Layer layer in map.layers)
            count += layer.spriteChannel.chunks.Length;
        Vector3[][] all = new Vector3[count][];
        int k = 0;
        foreach (Layer layer in map.layers)
            foreach (SpriteChunk chunk in layer.spriteChannel.chunks)
                all[k++] = chunk.mesh == null ? new Vector3[0] : chunk.mesh.vertices;
        return all;
    }

    void DumpChunks(string label)
    {
        for (int l = 0; l < map.layers.Length; ++l)
        {
            Layer layer = map.layers[l];
            ProbeLog.Line("tm layer " + l + " " + layer.numColumns + " " + layer.numRows + " object " +
                          (layer.gameObject == null ? "-" : layer.gameObject.name) + " z " +
                          ProbeLog.F(layer.gameObject == null ? 0f : layer.gameObject.transform.localPosition.z));
            for (int cy = 0; cy < layer.numRows; ++cy)
                for (int cx = 0; cx < layer.numColumns; ++cx)
                {
                    SpriteChunk chunk = layer.GetChunk(cx, cy);
                    StringBuilder b = new StringBuilder("tm chunk ").Append(l).Append(' ').Append(cx).Append(' ').Append(cy);
                    Mesh mesh = chunk.mesh;
                    b.Append(" name ").Append(chunk.gameObject == null ? "-" : chunk.gameObject.name.Replace(' ', '~'));
                    b.Append(" sub ").Append(mesh == null ? 0 : mesh.subMeshCount);
                    if (chunk.colliderMesh != null)
                        b.Append(" collider3d ").Append(chunk.colliderMesh.vertices.Length).Append(' ').Append(chunk.colliderMesh.triangles.Length);
                    foreach (EdgeCollider2D edge in chunk.edgeColliders)
                    {
                        b.Append(" edge");
                        foreach (Vector2 p in edge.points) { b.Append(' '); ProbeLog.Append(b, p); }
                    }
                    if (mesh != null)
                    {
                        ProbeLog.AppendMesh(b, mesh);
                    }
                    ProbeLog.Line(b.ToString());
                }
        }
    }

    void LateUpdate()
    {
        ++frame;
        if (frame == 30)
            start = GC.GetAllocatedBytesForCurrentThread();
        else if (frame == 150)
            ProbeLog.Line("garbage " + (GC.GetAllocatedBytesForCurrentThread() - start) + " bytes over 120 refreshes");
        if (ball != null && !ballPrinted && Time.time >= 3f)
        {
            ballPrinted = true;
            ProbeLog.Line("tm ball rests " + ProbeLog.F(ball.transform.position.y) + " radius " + ProbeLog.F(BallRadius) +
                          " time " + ProbeLog.F(Time.time));
        }
    }
}

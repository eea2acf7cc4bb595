using System.Text;
using VeltoEngine;

/// Makes the same items twice over: as records of one static batcher, or
/// (twin) as separate sprite and text objects, parents as transforms. The
/// batcher's submeshes, materials and record matrices are printed.
public class BatcherProbe : MonoBehaviour
{
    public Pix2dSpriteCollectionData atlas;
    public Pix2dSpriteCollectionData premul;
    public Pix2dFontData font;
    public bool twin;
    public bool built;

    struct Item
    {
        public Pix2dBatchedSprite.Type type;
        public bool premul;
        public string sprite;
        public Vector3 position;
        public float angle;
        public Vector3 localScale;
        public Vector3 baseScale;
        public Color color;
        public int parent;
        public Vector2 a, b, dimensions;
    }

    static Item Make(Pix2dBatchedSprite.Type type, string sprite, float x, float y)
    {
        Item i = new Item();
        i.type = type;
        i.sprite = sprite;
        i.position = new Vector3(x, y, 0f);
        i.localScale = Vector3.one;
        i.baseScale = Vector3.one;
        i.color = Color.white;
        i.parent = -1;
        return i;
    }

    static Item[] Items()
    {
        Item[] items = new Item[10];
        items[0] = Make(Pix2dBatchedSprite.Type.Sprite, "quad", -3.5f, 2.0f);
        items[1] = Make(Pix2dBatchedSprite.Type.Sprite, "glass", -2.0f, 2.0f);
        items[1].premul = true;
        items[1].color = new Color(1f, 0.5f, 0f, 0.5f);
        items[2] = Make(Pix2dBatchedSprite.Type.Sprite, "quad", -0.5f, 2.0f);
        items[2].angle = 90f;
        items[2].baseScale = new Vector3(0.75f, 0.75f, 1f);
        items[3] = Make(Pix2dBatchedSprite.Type.SlicedSprite, "panel", -4.5f, -0.5f);
        items[3].dimensions = new Vector2(160f, 96f);
        items[3].a = new Vector2(0.125f, 0.125f);
        items[3].b = new Vector2(0.125f, 0.125f);
        items[4] = Make(Pix2dBatchedSprite.Type.TiledSprite, "tile", -2.2f, -0.5f);
        items[4].dimensions = new Vector2(160f, 64f);
        items[5] = Make(Pix2dBatchedSprite.Type.ClippedSprite, "quad", 0.5f, -0.5f);
        items[5].a = new Vector2(0.25f, 0.25f);
        items[5].b = new Vector2(0.75f, 0.75f);
        items[6] = Make(Pix2dBatchedSprite.Type.TextMesh, null, 1.2f, 1.8f);
        // A chain whose parents come after their children.
        items[7] = Make(Pix2dBatchedSprite.Type.Sprite, "quad", 0f, -2f);
        items[7].parent = 8;
        items[8] = Make(Pix2dBatchedSprite.Type.Sprite, "quad", 2f, -2f);
        items[8].parent = 9;
        items[9] = Make(Pix2dBatchedSprite.Type.Sprite, "quad", 2.5f, 0.5f);
        items[9].localScale = new Vector3(0.5f, 0.5f, 1f);
        return items;
    }

    const string Text = "AB^cF00FC";

    Pix2dTextMeshData TextData()
    {
        Pix2dTextMeshData d = new Pix2dTextMeshData();
        d.font = font;
        d.dataVersion = 1;
        d.markupEnabled = true;
        d.anchor = 6;
        return d;
    }

    void Start()
    {
        if (built)
        {
            CheckBuilt();
            return;
        }
        Item[] items = Items();
        if (twin)
            MakeTwins(items);
        else
            MakeBatch(items);
    }

    void MakeBatch(Item[] items)
    {
        GameObject go = new GameObject("batch");
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        Pix2dStaticSpriteBatcher batcher = go.AddComponent<Pix2dStaticSpriteBatcher>();
        Pix2dBatchedSprite[] records = new Pix2dBatchedSprite[items.Length];
        for (int k = 0; k < items.Length; ++k)
        {
            Item i = items[k];
            Pix2dBatchedSprite r = new Pix2dBatchedSprite();
            r.type = i.type;
            r.spriteCollection = i.type == Pix2dBatchedSprite.Type.TextMesh ? null : (i.premul ? premul : atlas);
            r.spriteId = r.spriteCollection == null ? -1 : r.spriteCollection.FindSpriteId(i.sprite);
            r.position = i.position;
            r.rotation = Quaternion.Euler(0f, 0f, i.angle);
            r.localScale = i.localScale;
            r.baseScale = i.baseScale;
            r.color = i.color;
            r.parentId = i.parent;
            r.Dimensions = i.dimensions;
            r.SlicedBorderBottomLeft = i.a;
            r.SlicedBorderTopRight = i.b;
            if (i.type == Pix2dBatchedSprite.Type.TextMesh)
            {
                r.Text = Text;
                r.textDataIndex = 0;
            }
            records[k] = r;
        }
        batcher.batchedSprites = records;
        batcher.textMeshData = new Pix2dTextMeshData[] { TextData() };
        batcher.version = Pix2dStaticSpriteBatcher.CurrentVersion;
        batcher.UpdateMatrices();
        batcher.Build();
        Report(batcher);
    }

    /// The batch the builder wrote (scene batcher-built): its matrices
    /// against the ones the batcher composes itself, then the report.
    void CheckBuilt()
    {
        Pix2dStaticSpriteBatcher batcher = (Pix2dStaticSpriteBatcher)Object.FindObjectOfType(typeof(Pix2dStaticSpriteBatcher));
        int n = batcher.batchedSprites.Length;
        Matrix4x4[] written = new Matrix4x4[n];
        for (int k = 0; k < n; ++k)
            written[k] = batcher.batchedSprites[k].relativeMatrix;
        batcher.UpdateMatrices();
        int differ = 0;
        for (int k = 0; k < n; ++k)
            for (int e = 0; e < 16; ++e)
                if (Mathf.Abs(written[k][e] - batcher.batchedSprites[k].relativeMatrix[e]) > 1e-6f)
                    ++differ;
        ProbeLog.Line("batch built " + n + " records version " + batcher.version + " matrix elements differ " + differ +
                      " text " + batcher.batchedSprites[6].Text + " sprite ids " + batcher.batchedSprites[0].spriteId + "," +
                      batcher.batchedSprites[1].spriteId);
        Report(batcher);
    }

    void Report(Pix2dStaticSpriteBatcher batcher)
    {
        GameObject go = batcher.gameObject;
        Mesh mesh = batcher.BatchMesh;
        StringBuilder b = new StringBuilder("batch submeshes ").Append(mesh.subMeshCount).Append(" materials");
        foreach (Material m in go.GetComponent<Renderer>().sharedMaterials)
            b.Append(' ').Append(m == null ? "-" : m.name);
        ProbeLog.Line(b.ToString());
        for (int k = 0; k < batcher.batchedSprites.Length; ++k)
        {
            Matrix4x4 m = batcher.batchedSprites[k].relativeMatrix;
            ProbeLog.Line("batch matrix " + k + " " + ProbeLog.F(m.m00) + " " + ProbeLog.F(m.m11) + " " +
                          ProbeLog.F(m.m03) + " " + ProbeLog.F(m.m13) + " parent " + batcher.batchedSprites[k].parentId);
        }
    }

    void MakeTwins(Item[] items)
    {
        GameObject[] objects = new GameObject[items.Length];
        for (int k = 0; k < items.Length; ++k)
        {
            objects[k] = new GameObject("twin-" + k);
            objects[k].AddComponent<MeshFilter>();
            objects[k].AddComponent<MeshRenderer>();
        }
        for (int k = 0; k < items.Length; ++k)
        {
            Item i = items[k];
            Transform t = objects[k].transform;
            if (i.parent >= 0)
                t.parent = objects[i.parent].transform;
            t.localPosition = i.position;
            t.localRotation = Quaternion.Euler(0f, 0f, i.angle);
            t.localScale = i.localScale;
        }
        for (int k = 0; k < items.Length; ++k)
        {
            Item i = items[k];
            GameObject go = objects[k];
            Pix2dSpriteCollectionData c = i.premul ? premul : atlas;
            Pix2dBaseSprite sprite = null;
            switch (i.type)
            {
                case Pix2dBatchedSprite.Type.Sprite:
                    sprite = Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(go, c, i.sprite);
                    break;
                case Pix2dBatchedSprite.Type.SlicedSprite:
                    {
                        Pix2dSlicedSprite s = Pix2dBaseSprite.AddSpriteComponent<Pix2dSlicedSprite>(go, c, i.sprite);
                        s.borderLeft = i.a.x;
                        s.borderBottom = i.a.y;
                        s.borderRight = i.b.x;
                        s.borderTop = i.b.y;
                        s.Dimensions = i.dimensions;
                        sprite = s;
                        break;
                    }
                case Pix2dBatchedSprite.Type.TiledSprite:
                    {
                        Pix2dTiledSprite s = Pix2dBaseSprite.AddSpriteComponent<Pix2dTiledSprite>(go, c, i.sprite);
                        s.Dimensions = i.dimensions;
                        sprite = s;
                        break;
                    }
                case Pix2dBatchedSprite.Type.ClippedSprite:
                    {
                        Pix2dClippedSprite s = Pix2dBaseSprite.AddSpriteComponent<Pix2dClippedSprite>(go, c, i.sprite);
                        s.ClipBottomLeft = i.a;
                        s.ClipTopRight = i.b;
                        sprite = s;
                        break;
                    }
                case Pix2dBatchedSprite.Type.TextMesh:
                    {
                        Pix2dTextMesh text = go.AddComponent<Pix2dTextMesh>();
                        text.Font = font;
                        text.MarkupEnabled = true;
                        text.Anchor = 6;
                        text.text = Text;
                        Pix2dTextMesh.Commit();
                        break;
                    }
            }
            if (sprite != null)
            {
                sprite.color = i.color;
                sprite.scale = i.baseScale;
            }
        }
        ProbeLog.Line("twins " + items.Length);
    }
}

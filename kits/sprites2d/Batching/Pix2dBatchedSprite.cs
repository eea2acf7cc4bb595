using System;
using VeltoEngine;

/// One item of a static sprite batch: a sprite of any kind or a line of
/// text, placed relative to the batcher (or to a parent record).
[Serializable]
public class Pix2dBatchedSprite
{
    public enum Type
    {
        Empty = 0,
        Sprite = 1,
        TiledSprite = 2,
        SlicedSprite = 3,
        ClippedSprite = 4,
        TextMesh = 5,
    }

    [Flags]
    public enum Flags
    {
        None = 0,
        CreateBoxCollider = 1,
        SlicedBorderOnly = 2,
    }

    public string name = "";
    public Pix2dSpriteCollectionData spriteCollection;
    [SerializeField] string text = "";
    public Type type = Type.Sprite;
    public int parentId = -1;
    public int spriteId;
    public int textDataIndex = -1;
    public Quaternion rotation = Quaternion.identity;
    public Vector3 position = Vector3.zero;
    public Vector3 localScale = Vector3.one;
    public Color color = Color.white;
    public Vector3 baseScale = Vector3.one;
    // Kept with the record for the authoring tools; never read here.
    public int authoringValue;
    [SerializeField] Vector2 lowerLeft = Vector2.zero;
    [SerializeField] Vector2 upperRight = Vector2.zero;
    [SerializeField] Vector2 dimensions = Vector2.zero;
    [SerializeField] float colliderCenterZ;
    [SerializeField] float colliderHalfDepth = 1f;
    public Flags flags;
    public int anchor;
    public Matrix4x4 relativeMatrix = Matrix4x4.identity;
    [SerializeField] Vector3 boxColliderCenter = Vector3.zero;
    [SerializeField] Vector3 boxColliderExtents = Vector3.zero;

    public string Text { get { return text; } set { text = value; } }
    public Vector2 Dimensions { get { return dimensions; } set { dimensions = value; } }
    public float ColliderCenterZ { get { return colliderCenterZ; } set { colliderCenterZ = value; } }
    public float ColliderHalfDepth { get { return colliderHalfDepth; } set { colliderHalfDepth = value; } }
    public Vector3 BoxColliderCenter { get { return boxColliderCenter; } set { boxColliderCenter = value; } }
    public Vector3 BoxColliderExtents { get { return boxColliderExtents; } set { boxColliderExtents = value; } }
    public Vector2 SlicedBorderBottomLeft { get { return lowerLeft; } set { lowerLeft = value; } }
    public Vector2 SlicedBorderTopRight { get { return upperRight; } set { upperRight = value; } }
    public Vector2 ClipBottomLeft { get { return lowerLeft; } set { lowerLeft = value; } }
    public Vector2 ClipTopRight { get { return upperRight; } set { upperRight = value; } }

    public bool IsDrawn { get { return type != Type.Empty; } }

    public bool CheckFlag(Flags flag) { return (flags & flag) != 0; }

    public void SetFlag(Flags flag, bool value)
    {
        if (value)
            flags |= flag;
        else
            flags &= ~flag;
    }

    public Pix2dSpriteDefinition GetSpriteDefinition()
    {
        if (spriteCollection == null || spriteId == -1)
            return null;
        Pix2dSpriteCollectionData c = spriteCollection.Resolved;
        if (c == null || spriteId < 0 || spriteId >= c.spriteDefinitions.Length)
            return null;
        return c.spriteDefinitions[spriteId];
    }
}

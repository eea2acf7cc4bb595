using System;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// Shows a whole texture as a sprite through a one-sprite collection it
/// generates and owns.
public class Pix2dTextureSpriteBuilder : MonoBehaviour
{
    const string ObjectPrefix = "Pix2dTexture_";
    const string CollectionPrefix = "Pix2dTextureCollection_";

    public Texture texture;
    public Pix2dSpriteSizeSpec sizeSpec = new Pix2dSpriteSizeSpec();
    [NonSerialized] Pix2dSpriteCollectionData generatedCollection;
    [NonSerialized] Pix2dBaseSprite sprite;
    public int anchor = 4;

    public bool HasGeneratedCollection { get { return generatedCollection != null; } }

    public void Create(Pix2dSpriteSizeSpec size, Texture source, int spriteAnchor)
    {
        ReleaseGenerated();
        if (source == null)
            return;
        if (size != sizeSpec)
            sizeSpec.CopyFrom(size);
        texture = source;
        anchor = spriteAnchor;
        GameObject go = new GameObject(ObjectPrefix + source.name);
        go.transform.localPosition = Vector3.zero;
        go.transform.localRotation = Quaternion.identity;
        go.transform.localScale = Vector3.one;
        go.hideFlags = (HideFlags)4;
        Vector2 offset = Pix2dSpriteGeometry.GetAnchorPixelOffset(anchor, source.width, source.height);
        generatedCollection = Pix2dSpriteCollectionGenerator.CreateCollection(go, source, sizeSpec, new Vector2(source.width, source.height),
            new string[] { Pix2dSpriteCollectionGenerator.SpriteName }, new Rect[] { new Rect(0, 0, source.width, source.height) },
            null, new Vector2[] { offset }, new bool[] { false });
        if (generatedCollection == null)
            return;
        generatedCollection.displayName = CollectionPrefix + source.name;
        Material m = generatedCollection.spriteDefinitions[0].material;
        if (m != null)
        {
            m.name = generatedCollection.displayName;
            m.hideFlags = (HideFlags)6;
        }
        GetOrAddSprite().SetSprite(generatedCollection, 0);
    }

    public void Rebuild()
    {
        ReleaseGenerated();
        Create(sizeSpec, texture, anchor);
    }

    public void ReleaseGenerated()
    {
        if (generatedCollection == null)
            return;
        Material m = generatedCollection.spriteDefinitions.Length > 0 ? generatedCollection.spriteDefinitions[0].material : null;
        if (m != null)
            Object.DestroyImmediate(m);
        Object.DestroyImmediate(generatedCollection.gameObject);
        generatedCollection = null;
    }

    public void Clear() { ReleaseGenerated(); }

    public Pix2dBaseSprite GetOrAddSprite()
    {
        if (sprite == null)
            sprite = GetComponent<Pix2dBaseSprite>();
        if (sprite == null)
        {
            Debug.Log("Pix2d: texture sprite " + name + " adds a sprite to show its texture");
            sprite = gameObject.AddComponent<Pix2dSprite>();
        }
        return sprite;
    }

    void Start()
    {
        Create(sizeSpec, texture, anchor);
    }

    void OnDestroy()
    {
        ReleaseGenerated();
        Renderer r = GetComponent<Renderer>();
        if (r != null)
            r.sharedMaterial = null;
    }
}

using System;
using Sinew;
using VeltoEngine;

/// Resolves each attachment's image path to a sprite of a sprite collection
/// and fills the attachment's texture rectangle, pixel sizes and material
/// from it. The scratch fields hold the last resolved sprite.
public class SpriteAttachmentLoader : AttachmentLoader
{
    Pix2dSpriteCollectionData collection;
    Material material;
    float u, v, u2, v2;
    bool rotated;
    float originalWidth, originalHeight, width, height, offsetX, offsetY;

    public SpriteAttachmentLoader(Pix2dSpriteCollectionData collection)
    {
        if (collection == null) throw new ArgumentNullException("collection", "collection cannot be null.");
        this.collection = collection;
    }

    void ResolveSprite(string path)
    {
        string name = path;
        int separator = Math.Max(path.LastIndexOf('/'), path.LastIndexOf('\\'));
        if (separator >= 0) name = path.Substring(separator + 1);

        Pix2dSpriteCollectionData runtime = collection.Resolved;
        Pix2dSpriteDefinition definition = runtime == null ? null : runtime.FindSpriteDefinition(name);
        if (definition == null)
        {
            string message = "Sprite not found in the skeleton's sprite collection: " + name;
            Debug.Log(message, collection);
            throw new Exception(message);
        }
        if (definition.customGeometry)
            throw new NotSupportedException("A skeleton cannot draw a sprite with custom geometry: " + name);
        if (definition.rotationMode == 2)
            throw new NotSupportedException("A skeleton cannot draw a sprite turned by that rotation kind: " + name);

        Vector2 min = new Vector2(1, 1), max = new Vector2(0, 0);
        Vector2[] uvs = definition.uvs;
        for (int i = 0; i < uvs.Length; i++)
        {
            min = Vector2.Min(min, uvs[i]);
            max = Vector2.Max(max, uvs[i]);
        }
        rotated = definition.rotationMode == 1;
        if (rotated)
        {
            float swap = min.x;
            min.x = max.x;
            max.x = swap;
        }
        u = min.x;
        v = max.y;
        u2 = max.x;
        v2 = min.y;

        Vector2 texel = definition.worldTexelSize;
        Vector3[] untrimmed = definition.untrimmedBounds, trimmed = definition.meshBounds;
        originalWidth = (int)(untrimmed[1].x / texel.x);
        originalHeight = (int)(untrimmed[1].y / texel.y);
        width = (int)(trimmed[1].x / texel.x);
        height = (int)(trimmed[1].y / texel.y);
        float x0 = untrimmed[0].x - untrimmed[1].x / 2, x1 = trimmed[0].x - trimmed[1].x / 2;
        offsetX = (int)((x1 - x0) / texel.x);
        float y0 = untrimmed[0].y - untrimmed[1].y / 2, y1 = trimmed[0].y - trimmed[1].y / 2;
        offsetY = (int)((y1 - y0) / texel.y);
        material = definition.materialInstance;
    }

    public RegionAttachment NewRegionAttachment(Skin skin, string name, string path)
    {
        ResolveSprite(path);
        RegionAttachment attachment = new RegionAttachment(name);
        attachment.path = path;
        attachment.rendererObject = material;
        attachment.SetUVs(u, v, u2, v2, rotated);
        attachment.regionOriginalWidth = originalWidth;
        attachment.regionOriginalHeight = originalHeight;
        attachment.regionWidth = width;
        attachment.regionHeight = height;
        attachment.regionOffsetX = offsetX;
        attachment.regionOffsetY = offsetY;
        return attachment;
    }

    public MeshAttachment NewMeshAttachment(Skin skin, string name, string path)
    {
        ResolveSprite(path);
        MeshAttachment attachment = new MeshAttachment(name);
        attachment.path = path;
        attachment.rendererObject = material;
        attachment.regionU = u;
        attachment.regionV = v;
        attachment.regionU2 = u2;
        attachment.regionV2 = v2;
        attachment.regionRotate = rotated;
        attachment.regionOriginalWidth = originalWidth;
        attachment.regionOriginalHeight = originalHeight;
        attachment.regionWidth = width;
        attachment.regionHeight = height;
        attachment.regionOffsetX = offsetX;
        attachment.regionOffsetY = offsetY;
        return attachment;
    }

    public SkinnedMeshAttachment NewSkinnedMeshAttachment(Skin skin, string name, string path)
    {
        ResolveSprite(path);
        SkinnedMeshAttachment attachment = new SkinnedMeshAttachment(name);
        attachment.path = path;
        attachment.rendererObject = material;
        attachment.regionU = u;
        attachment.regionV = v;
        attachment.regionU2 = u2;
        attachment.regionV2 = v2;
        attachment.regionRotate = rotated;
        attachment.regionOriginalWidth = originalWidth;
        attachment.regionOriginalHeight = originalHeight;
        attachment.regionWidth = width;
        attachment.regionHeight = height;
        attachment.regionOffsetX = offsetX;
        attachment.regionOffsetY = offsetY;
        return attachment;
    }

    public BoundingBoxAttachment NewBoundingBoxAttachment(Skin skin, string name)
    {
        return new BoundingBoxAttachment(name);
    }
}

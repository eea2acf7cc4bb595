using Sinew;
using VeltoEngine;

/// Engine colours and vectors onto slots, attachments and bones. Extension
/// methods, so slot.SetColor(c) reads as the slot's own operation.
public static class SkeletonHelpers
{
    public static void SetColor(this Slot slot, Color c)
    {
        slot.a = c.a;
        slot.r = c.r;
        slot.g = c.g;
        slot.b = c.b;
    }

    public static void SetColor(this Slot slot, Color32 c)
    {
        slot.a = c.a / 255f;
        slot.r = c.r / 255f;
        slot.g = c.g / 255f;
        slot.b = c.b / 255f;
    }

    public static void SetColor(this RegionAttachment attachment, Color c)
    {
        attachment.a = c.a;
        attachment.r = c.r;
        attachment.g = c.g;
        attachment.b = c.b;
    }

    public static void SetColor(this RegionAttachment attachment, Color32 c)
    {
        attachment.a = c.a / 255f;
        attachment.r = c.r / 255f;
        attachment.g = c.g / 255f;
        attachment.b = c.b / 255f;
    }

    public static void SetColor(this MeshAttachment attachment, Color c)
    {
        attachment.a = c.a;
        attachment.r = c.r;
        attachment.g = c.g;
        attachment.b = c.b;
    }

    public static void SetColor(this MeshAttachment attachment, Color32 c)
    {
        attachment.a = c.a / 255f;
        attachment.r = c.r / 255f;
        attachment.g = c.g / 255f;
        attachment.b = c.b / 255f;
    }

    public static void SetColor(this SkinnedMeshAttachment attachment, Color c)
    {
        attachment.a = c.a;
        attachment.r = c.r;
        attachment.g = c.g;
        attachment.b = c.b;
    }

    public static void SetColor(this SkinnedMeshAttachment attachment, Color32 c)
    {
        attachment.a = c.a / 255f;
        attachment.r = c.r / 255f;
        attachment.g = c.g / 255f;
        attachment.b = c.b / 255f;
    }

    public static void SetPosition(this Bone bone, Vector2 v)
    {
        bone.x = v.x;
        bone.y = v.y;
    }

    public static void SetPosition(this Bone bone, Vector3 v)
    {
        bone.x = v.x;
        bone.y = v.y;
    }
}

namespace Sinew
{
    public enum AttachmentType
    {
        Region = 0,
        BoundingBox = 1,
        Mesh = 2,
        SkinnedMesh = 3
    }
}

namespace Sinew
{
    /// Makes the attachments a document names; null leaves one out.
    public interface AttachmentLoader
    {
        RegionAttachment NewRegionAttachment(Skin skin, string name, string path);
        MeshAttachment NewMeshAttachment(Skin skin, string name, string path);
        SkinnedMeshAttachment NewSkinnedMeshAttachment(Skin skin, string name, string path);
        BoundingBoxAttachment NewBoundingBoxAttachment(Skin skin, string name);
    }
}

using Sinew;

/// Gives every image the whole texture: a square region of RegionPixels,
/// not stripped, so corners and uvs follow from the document alone.
class ProbeAttachmentLoader : AttachmentLoader
{
    public const float RegionPixels = 64;

    public RegionAttachment NewRegionAttachment(Skin skin, string name, string path)
    {
        RegionAttachment region = new RegionAttachment(name);
        region.rendererObject = path;
        region.SetUVs(0, 0, 1, 1, false);
        region.regionWidth = region.regionOriginalWidth = RegionPixels;
        region.regionHeight = region.regionOriginalHeight = RegionPixels;
        return region;
    }

    public MeshAttachment NewMeshAttachment(Skin skin, string name, string path)
    {
        MeshAttachment mesh = new MeshAttachment(name);
        mesh.rendererObject = path;
        mesh.regionU = 0;
        mesh.regionV = 0;
        mesh.regionU2 = 1;
        mesh.regionV2 = 1;
        return mesh;
    }

    public SkinnedMeshAttachment NewSkinnedMeshAttachment(Skin skin, string name, string path)
    {
        SkinnedMeshAttachment mesh = new SkinnedMeshAttachment(name);
        mesh.rendererObject = path;
        mesh.regionU = 0;
        mesh.regionV = 0;
        mesh.regionU2 = 1;
        mesh.regionV2 = 1;
        return mesh;
    }

    public BoundingBoxAttachment NewBoundingBoxAttachment(Skin skin, string name)
    {
        return new BoundingBoxAttachment(name);
    }
}

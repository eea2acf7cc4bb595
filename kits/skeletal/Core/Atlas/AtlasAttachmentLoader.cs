using System;

namespace Sinew
{
    /// Resolves attachment paths to regions of a texture atlas.
    public class AtlasAttachmentLoader : AttachmentLoader
    {
        readonly Atlas atlas;

        public AtlasAttachmentLoader(Atlas atlas)
        {
            if (atlas == null) throw new ArgumentNullException("atlas", "atlas cannot be null.");
            this.atlas = atlas;
        }

        AtlasRegion Find(string path, string kind, string name)
        {
            AtlasRegion region = atlas.FindRegion(path);
            if (region == null)
                throw new Exception("Region not found in atlas: " + path + " (" + kind + " attachment: " + name + ")");
            return region;
        }

        public RegionAttachment NewRegionAttachment(Skin skin, string name, string path)
        {
            AtlasRegion region = Find(path, "region", name);
            RegionAttachment attachment = new RegionAttachment(name);
            attachment.rendererObject = region;
            attachment.SetUVs(region.u, region.v, region.u2, region.v2, region.rotate);
            attachment.regionOffsetX = region.offsetX;
            attachment.regionOffsetY = region.offsetY;
            attachment.regionWidth = region.width;
            attachment.regionHeight = region.height;
            attachment.regionOriginalWidth = region.originalWidth;
            attachment.regionOriginalHeight = region.originalHeight;
            return attachment;
        }

        public MeshAttachment NewMeshAttachment(Skin skin, string name, string path)
        {
            AtlasRegion region = Find(path, "mesh", name);
            MeshAttachment attachment = new MeshAttachment(name);
            attachment.rendererObject = region;
            attachment.regionU = region.u;
            attachment.regionV = region.v;
            attachment.regionU2 = region.u2;
            attachment.regionV2 = region.v2;
            attachment.regionRotate = region.rotate;
            attachment.regionOffsetX = region.offsetX;
            attachment.regionOffsetY = region.offsetY;
            attachment.regionWidth = region.width;
            attachment.regionHeight = region.height;
            attachment.regionOriginalWidth = region.originalWidth;
            attachment.regionOriginalHeight = region.originalHeight;
            return attachment;
        }

        public SkinnedMeshAttachment NewSkinnedMeshAttachment(Skin skin, string name, string path)
        {
            AtlasRegion region = Find(path, "skinned mesh", name);
            SkinnedMeshAttachment attachment = new SkinnedMeshAttachment(name);
            attachment.rendererObject = region;
            attachment.regionU = region.u;
            attachment.regionV = region.v;
            attachment.regionU2 = region.u2;
            attachment.regionV2 = region.v2;
            attachment.regionRotate = region.rotate;
            attachment.regionOffsetX = region.offsetX;
            attachment.regionOffsetY = region.offsetY;
            attachment.regionWidth = region.width;
            attachment.regionHeight = region.height;
            attachment.regionOriginalWidth = region.originalWidth;
            attachment.regionOriginalHeight = region.originalHeight;
            return attachment;
        }

        public BoundingBoxAttachment NewBoundingBoxAttachment(Skin skin, string name)
        {
            return new BoundingBoxAttachment(name);
        }
    }
}

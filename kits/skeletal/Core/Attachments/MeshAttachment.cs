namespace Sinew
{
    /// A textured mesh carried by one bone.
    public class MeshAttachment : Attachment
    {
        public float[] vertices, uvs, regionUVs;
        public int[] triangles, edges;
        public string path;
        public object rendererObject;
        public float regionOffsetX, regionOffsetY, regionWidth, regionHeight, regionOriginalWidth, regionOriginalHeight;
        public float r = 1, g = 1, b = 1, a = 1;
        public int hullLength;
        public float regionU, regionV, regionU2, regionV2;
        public bool regionRotate;
        public float width, height;

        public MeshAttachment(string name) : base(name) { }

        public void UpdateUVs()
        {
            uvs = MeshUVs.Update(uvs, regionUVs, regionU, regionV, regionU2, regionV2, regionRotate);
        }

        /// Uses the slot's deform buffer when it holds exactly this mesh's vertices.
        public void ComputeWorldVertices(Slot slot, float[] worldVertices)
        {
            Bone bone = slot.bone;
            Skeleton skeleton = bone.skeleton;
            float x = skeleton.x + bone.worldX, y = skeleton.y + bone.worldY;
            float m00 = bone.m00, m01 = bone.m01, m10 = bone.m10, m11 = bone.m11;
            float[] v = vertices;
            int n = v.Length;
            if (slot.deformCount == n) v = slot.deformVertices;
            for (int i = 0; i < n; i += 2)
            {
                float px = v[i], py = v[i + 1];
                worldVertices[i] = px * m00 + py * m01 + x;
                worldVertices[i + 1] = px * m10 + py * m11 + y;
            }
        }
    }
}

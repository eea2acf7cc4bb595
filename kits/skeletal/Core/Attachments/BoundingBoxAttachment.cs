namespace Sinew
{
    /// An untextured polygon in bone space, for hit tests.
    public class BoundingBoxAttachment : Attachment
    {
        public float[] vertices;

        public BoundingBoxAttachment(string name) : base(name) { }

        /// Writes world positions (skeleton position included), two floats per vertex.
        public void ComputeWorldVertices(Bone bone, float[] worldVertices)
        {
            Skeleton skeleton = bone.skeleton;
            float x = skeleton.x + bone.worldX, y = skeleton.y + bone.worldY;
            float m00 = bone.m00, m01 = bone.m01, m10 = bone.m10, m11 = bone.m11;
            float[] v = vertices;
            for (int i = 0, n = v.Length; i < n; i += 2)
            {
                float px = v[i], py = v[i + 1];
                worldVertices[i] = px * m00 + py * m01 + x;
                worldVertices[i + 1] = px * m10 + py * m11 + y;
            }
        }
    }
}

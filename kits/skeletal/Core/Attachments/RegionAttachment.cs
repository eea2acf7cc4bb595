namespace Sinew
{
    /// A textured quad. Corner 1 is the image's bottom left, 2 top left,
    /// 3 top right, 4 bottom right; offset and uvs hold x, y per corner.
    public class RegionAttachment : Attachment
    {
        public const int X1 = 0, Y1 = 1, X2 = 2, Y2 = 3, X3 = 4, Y3 = 5, X4 = 6, Y4 = 7;

        readonly float[] m_Offset = new float[8];
        readonly float[] m_Uvs = new float[8];
        public string path;
        public object rendererObject;
        public float x, y, rotation, scaleX = 1, scaleY = 1, width, height;
        public float regionOffsetX, regionOffsetY, regionWidth, regionHeight, regionOriginalWidth, regionOriginalHeight;
        public float r = 1, g = 1, b = 1, a = 1;

        public RegionAttachment(string name) : base(name) { }

        public float[] offset { get { return m_Offset; } }
        public float[] uvs { get { return m_Uvs; } }

        public void SetUVs(float u, float v, float u2, float v2, bool rotate)
        {
            float[] uv = m_Uvs;
            if (rotate)
            {
                uv[X1] = u2; uv[Y1] = v2;
                uv[X2] = u; uv[Y2] = v2;
                uv[X3] = u; uv[Y3] = v;
                uv[X4] = u2; uv[Y4] = v;
            }
            else
            {
                uv[X1] = u; uv[Y1] = v2;
                uv[X2] = u; uv[Y2] = v;
                uv[X3] = u2; uv[Y3] = v;
                uv[X4] = u2; uv[Y4] = v2;
            }
        }

        /// Places the quad over the packed part of the image where it lay in
        /// the original, turned about the attachment's own position.
        public void UpdateOffset()
        {
            float regionScaleX = width / regionOriginalWidth * scaleX;
            float regionScaleY = height / regionOriginalHeight * scaleY;
            float localX = -width / 2 * scaleX + regionOffsetX * regionScaleX;
            float localY = -height / 2 * scaleY + regionOffsetY * regionScaleY;
            float localX2 = localX + regionWidth * regionScaleX;
            float localY2 = localY + regionHeight * regionScaleY;
            float radians = rotation * SinewMath.Pi / 180;
            float c = SinewMath.Cos(radians), s = SinewMath.Sin(radians);
            float xc = localX * c + x, xs = localX * s;
            float yc = localY * c + y, ys = localY * s;
            float x2c = localX2 * c + x, x2s = localX2 * s;
            float y2c = localY2 * c + y, y2s = localY2 * s;
            float[] o = m_Offset;
            o[X1] = xc - ys; o[Y1] = yc + xs;
            o[X2] = xc - y2s; o[Y2] = y2c + xs;
            o[X3] = x2c - y2s; o[Y3] = y2c + x2s;
            o[X4] = x2c - ys; o[Y4] = yc + x2s;
        }

        public void ComputeWorldVertices(Bone bone, float[] worldVertices)
        {
            Skeleton skeleton = bone.skeleton;
            float x0 = skeleton.x + bone.worldX, y0 = skeleton.y + bone.worldY;
            float m00 = bone.m00, m01 = bone.m01, m10 = bone.m10, m11 = bone.m11;
            float[] o = m_Offset;
            for (int k = 0; k < 8; k += 2)
            {
                float px = o[k], py = o[k + 1];
                worldVertices[k] = px * m00 + py * m01 + x0;
                worldVertices[k + 1] = px * m10 + py * m11 + y0;
            }
        }
    }
}

using System.Collections.Generic;

namespace Sinew
{
    /// A textured mesh whose vertices are weighted to several bones: bones
    /// holds per vertex a count and that many bone indices, weights three
    /// floats (bone-space x, y, weight) per influence.
    public class SkinnedMeshAttachment : Attachment
    {
        public int[] bones;
        public float[] weights, uvs, regionUVs;
        public int[] triangles, edges;
        public string path;
        public object rendererObject;
        public float regionOffsetX, regionOffsetY, regionWidth, regionHeight, regionOriginalWidth, regionOriginalHeight;
        public float r = 1, g = 1, b = 1, a = 1;
        public int hullLength;
        public float regionU, regionV, regionU2, regionV2;
        public bool regionRotate;
        public float width, height;

        public SkinnedMeshAttachment(string name) : base(name) { }

        public void UpdateUVs()
        {
            uvs = MeshUVs.Update(uvs, regionUVs, regionU, regionV, regionU2, regionV2, regionRotate);
        }

        /// Any non-zero deform count adds the buffer's offsets to the weights.
        public void ComputeWorldVertices(Slot slot, float[] worldVertices)
        {
            Skeleton skeleton = slot.bone.skeleton;
            List<Bone> skeletonBones = skeleton.bones;
            float x = skeleton.x, y = skeleton.y;
            float[] w = weights;
            int[] bs = bones;
            bool deformed = slot.deformCount != 0;
            float[] ffd = slot.deformVertices;
            int b = 0, f = 0, o = 0;
            for (int v = 0, n = bs.Length; v < n; o += 2)
            {
                float wx = 0, wy = 0;
                int count = bs[v++];
                for (int end = v + count; v < end; v++, b += 3)
                {
                    Bone bone = skeletonBones[bs[v]];
                    float vx = w[b], vy = w[b + 1], weight = w[b + 2];
                    if (deformed)
                    {
                        vx += ffd[f];
                        vy += ffd[f + 1];
                        f += 2;
                    }
                    wx += (vx * bone.m00 + vy * bone.m01 + bone.worldX) * weight;
                    wy += (vx * bone.m10 + vy * bone.m11 + bone.worldY) * weight;
                }
                worldVertices[o] = wx + x;
                worldVertices[o + 1] = wy + y;
            }
        }
    }
}

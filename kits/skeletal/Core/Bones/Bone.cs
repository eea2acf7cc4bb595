using System;
using System.Collections.Generic;

namespace Sinew
{
    /// One posed bone of a skeleton. The local pose is written by animations
    /// and IK; UpdateWorldTransform composes it with the parent's world
    /// transform into skeleton-space coordinates (the skeleton's own x, y is
    /// never part of it).
    public class Bone
    {
        /// Process-wide: the y axis points down, which inverts vertical flips.
        public static bool yDown;

        readonly BoneData m_Data;
        readonly Skeleton m_Skeleton;
        readonly Bone m_Parent;
        readonly List<Bone> m_Children = new List<Bone>();

        public float x, y, rotation, rotationIK, scaleX, scaleY;
        public bool flipX, flipY;
        float m_M00, m_M01, m_M10, m_M11, m_WorldX, m_WorldY, m_WorldRotation, m_WorldScaleX, m_WorldScaleY;
        public bool worldFlipX, worldFlipY;

        public Bone(BoneData data, Skeleton skeleton, Bone parent)
        {
            if (data == null) throw new ArgumentNullException("data", SinewTexts.DataArgument);
            if (skeleton == null) throw new ArgumentNullException("skeleton", "skeleton cannot be null.");
            m_Data = data;
            m_Skeleton = skeleton;
            m_Parent = parent;
            SetToSetupPose();
        }

        public BoneData data { get { return m_Data; } }
        public Skeleton skeleton { get { return m_Skeleton; } }
        public Bone parent { get { return m_Parent; } }
        public List<Bone> children { get { return m_Children; } }
        public float m00 { get { return m_M00; } }
        public float m01 { get { return m_M01; } }
        public float m10 { get { return m_M10; } }
        public float m11 { get { return m_M11; } }
        public float worldX { get { return m_WorldX; } }
        public float worldY { get { return m_WorldY; } }
        public float worldRotation { get { return m_WorldRotation; } }
        public float worldScaleX { get { return m_WorldScaleX; } }
        public float worldScaleY { get { return m_WorldScaleY; } }

        public void SetToSetupPose()
        {
            BoneData d = m_Data;
            x = d.x;
            y = d.y;
            rotation = d.rotation;
            rotationIK = rotation;
            scaleX = d.scaleX;
            scaleY = d.scaleY;
            flipX = d.flipX;
            flipY = d.flipY;
        }

        /// The parent must already be up to date.
        public void UpdateWorldTransform()
        {
            Bone p = m_Parent;
            if (p != null)
            {
                m_WorldX = x * p.m_M00 + y * p.m_M01 + p.m_WorldX;
                m_WorldY = x * p.m_M10 + y * p.m_M11 + p.m_WorldY;
                if (m_Data.inheritScale)
                {
                    m_WorldScaleX = p.m_WorldScaleX * scaleX;
                    m_WorldScaleY = p.m_WorldScaleY * scaleY;
                }
                else
                {
                    m_WorldScaleX = scaleX;
                    m_WorldScaleY = scaleY;
                }
                m_WorldRotation = m_Data.inheritRotation ? p.m_WorldRotation + rotationIK : rotationIK;
                worldFlipX = p.worldFlipX != flipX;
                worldFlipY = p.worldFlipY != flipY;
            }
            else
            {
                bool fx = m_Skeleton.flipX, fy = m_Skeleton.flipY;
                m_WorldX = fx ? -x : x;
                m_WorldY = (fy != yDown) ? -y : y;
                m_WorldScaleX = scaleX;
                m_WorldScaleY = scaleY;
                m_WorldRotation = rotationIK;
                worldFlipX = fx != flipX;
                worldFlipY = fy != flipY;
            }
            float radians = m_WorldRotation * SinewMath.Pi / 180;
            float c = SinewMath.Cos(radians), s = SinewMath.Sin(radians);
            if (worldFlipX)
            {
                m_M00 = -c * m_WorldScaleX;
                m_M01 = s * m_WorldScaleY;
            }
            else
            {
                m_M00 = c * m_WorldScaleX;
                m_M01 = -s * m_WorldScaleY;
            }
            if (worldFlipY != yDown)
            {
                m_M10 = -s * m_WorldScaleX;
                m_M11 = -c * m_WorldScaleY;
            }
            else
            {
                m_M10 = s * m_WorldScaleX;
                m_M11 = c * m_WorldScaleY;
            }
        }

        /// Keeps the diagonal as the IK solver expects it (a with dx, d with
        /// dy); exact whenever the two world scales are equal.
        public void WorldToLocal(float worldX, float worldY, out float localX, out float localY)
        {
            float dx = worldX - m_WorldX, dy = worldY - m_WorldY;
            float a = m_M00, b = m_M01, c = m_M10, d = m_M11;
            if (worldFlipX != (worldFlipY != yDown))
            {
                a = -a;
                d = -d;
            }
            float invDet = 1 / (a * d - b * c);
            localX = dx * a * invDet - dy * b * invDet;
            localY = dy * d * invDet - dx * c * invDet;
        }

        public void LocalToWorld(float localX, float localY, out float worldX, out float worldY)
        {
            worldX = localX * m_M00 + localY * m_M01 + m_WorldX;
            worldY = localX * m_M10 + localY * m_M11 + m_WorldY;
        }

        public override string ToString() { return m_Data.name; }
    }
}

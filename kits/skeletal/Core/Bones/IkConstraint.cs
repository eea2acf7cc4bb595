using System;
using System.Collections.Generic;

namespace Sinew
{
    /// An IK constraint of one skeleton. Apply writes only the bones'
    /// rotationIK; the skeleton recomputes their world transforms afterwards.
    public class IkConstraint
    {
        readonly IkConstraintData m_Data;
        readonly List<Bone> m_Bones;
        public Bone target;
        public int bendDirection;
        public float mix;

        public IkConstraint(IkConstraintData data, Skeleton skeleton)
        {
            if (data == null) throw new ArgumentNullException("data", SinewTexts.DataArgument);
            if (skeleton == null) throw new ArgumentNullException("skeleton", "skeleton cannot be null.");
            m_Data = data;
            mix = data.mix;
            bendDirection = data.bendDirection;
            m_Bones = new List<Bone>(data.bones.Count);
            for (int i = 0; i < data.bones.Count; i++)
                m_Bones.Add(skeleton.FindBone(data.bones[i].name));
            target = skeleton.FindBone(data.target.name);
        }

        public IkConstraintData data { get { return m_Data; } }
        public List<Bone> bones { get { return m_Bones; } }

        public void Apply()
        {
            switch (m_Bones.Count)
            {
                case 1:
                    Apply(m_Bones[0], target.worldX, target.worldY, mix);
                    break;
                case 2:
                    Apply(m_Bones[0], m_Bones[1], target.worldX, target.worldY, bendDirection, mix);
                    break;
            }
        }

        /// Turns one bone towards the target, by alpha of the way.
        public static void Apply(Bone bone, float targetX, float targetY, float alpha)
        {
            float parentRotation = (!bone.data.inheritRotation || bone.parent == null) ? 0 : bone.parent.worldRotation;
            float rotation = bone.rotation;
            float angle = SinewMath.Atan2(targetY - bone.worldY, targetX - bone.worldX) * SinewMath.RadDeg - parentRotation;
            bone.rotationIK = rotation + (angle - rotation) * alpha;
        }

        /// Bends a parent and child so that the child's tip reaches the target
        /// when it can; bendDirection picks which of the two solutions.
        public static void Apply(Bone parent, Bone child, float targetX, float targetY, int bendDirection, float alpha)
        {
            float childRotation = child.rotation, parentRotation = parent.rotation;
            if (alpha == 0)
            {
                child.rotationIK = childRotation;
                parent.rotationIK = parentRotation;
                return;
            }
            float positionX, positionY;
            Bone parentParent = parent.parent;
            if (parentParent != null)
            {
                parentParent.WorldToLocal(targetX, targetY, out positionX, out positionY);
                targetX = (positionX - parent.x) * parentParent.worldScaleX;
                targetY = (positionY - parent.y) * parentParent.worldScaleY;
            }
            else
            {
                targetX -= parent.x;
                targetY -= parent.y;
            }
            if (child.parent == parent)
            {
                positionX = child.x;
                positionY = child.y;
            }
            else
            {
                float wx, wy;
                child.parent.LocalToWorld(child.x, child.y, out wx, out wy);
                parent.WorldToLocal(wx, wy, out positionX, out positionY);
            }
            float childX = positionX * parent.worldScaleX, childY = positionY * parent.worldScaleY;
            float offset = SinewMath.Atan2(childY, childX);
            float len1 = SinewMath.Sqrt(childX * childX + childY * childY);
            float len2 = child.data.length * child.worldScaleX;
            float cosDenom = 2 * len1 * len2;
            if (cosDenom < 0.0001f)
            {
                child.rotationIK = childRotation + (SinewMath.Atan2(targetY, targetX) * SinewMath.RadDeg - parentRotation - childRotation) * alpha;
                return;
            }
            float cos = (targetX * targetX + targetY * targetY - len1 * len1 - len2 * len2) / cosDenom;
            if (cos < -1) cos = -1;
            else if (cos > 1) cos = 1;
            float childAngle = SinewMath.Acos(cos) * bendDirection;
            float adjacent = len1 + len2 * cos, opposite = len2 * SinewMath.Sin(childAngle);
            float parentAngle = SinewMath.Atan2(targetY * adjacent - targetX * opposite, targetX * adjacent + targetY * opposite);
            float rotation = (parentAngle - offset) * SinewMath.RadDeg - parentRotation;
            if (rotation > 180) rotation -= 360;
            else if (rotation < -180) rotation += 360;
            parent.rotationIK = parentRotation + rotation * alpha;
            rotation = (childAngle + offset) * SinewMath.RadDeg - childRotation;
            if (rotation > 180) rotation -= 360;
            else if (rotation < -180) rotation += 360;
            child.rotationIK = childRotation + (rotation + parent.worldRotation - child.parent.worldRotation) * alpha;
        }

        public override string ToString() { return m_Data.name; }
    }
}

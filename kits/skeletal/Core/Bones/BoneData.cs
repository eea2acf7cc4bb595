using System;

namespace Sinew
{
    /// The setup pose of one bone, shared by every skeleton made from the same
    /// skeleton data. Lengths and positions are in setup units, angles in degrees.
    public class BoneData
    {
        readonly BoneData m_Parent;
        readonly string m_Name;
        public float length, x, y, rotation;
        public float scaleX = 1, scaleY = 1;
        public bool flipX, flipY;
        public bool inheritScale = true, inheritRotation = true;

        public BoneData(string name, BoneData parent)
        {
            if (name == null) throw new ArgumentNullException("name", SinewTexts.NameArgument);
            m_Name = name;
            m_Parent = parent;
        }

        public BoneData parent { get { return m_Parent; } }
        public string name { get { return m_Name; } }
        public float Length { get { return length; } set { length = value; } }
        public float X { get { return x; } set { x = value; } }
        public float Y { get { return y; } set { y = value; } }
        public float Rotation { get { return rotation; } set { rotation = value; } }
        public float ScaleX { get { return scaleX; } set { scaleX = value; } }
        public float ScaleY { get { return scaleY; } set { scaleY = value; } }
        public bool FlipX { get { return flipX; } set { flipX = value; } }
        public bool FlipY { get { return flipY; } set { flipY = value; } }
        public bool InheritScale { get { return inheritScale; } set { inheritScale = value; } }
        public bool InheritRotation { get { return inheritRotation; } set { inheritRotation = value; } }

        public override string ToString() { return m_Name; }
    }
}

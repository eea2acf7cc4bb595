using System;

namespace Sinew
{
    /// The setup state of one slot.
    public class SlotData
    {
        readonly string m_Name;
        readonly BoneData m_BoneData;
        public float r = 1, g = 1, b = 1, a = 1;
        public string attachmentName;
        public bool additiveBlending;

        public SlotData(string name, BoneData boneData)
        {
            if (name == null) throw new ArgumentNullException("name", SinewTexts.NameArgument);
            if (boneData == null) throw new ArgumentNullException("boneData", "boneData cannot be null.");
            m_Name = name;
            m_BoneData = boneData;
        }

        public string name { get { return m_Name; } }
        public BoneData boneData { get { return m_BoneData; } }
        public override string ToString() { return m_Name; }
    }
}

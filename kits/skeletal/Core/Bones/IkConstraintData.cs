using System;
using System.Collections.Generic;

namespace Sinew
{
    /// A one- or two-bone IK constraint of the skeleton data.
    public class IkConstraintData
    {
        readonly string m_Name;
        readonly List<BoneData> m_Bones = new List<BoneData>();
        public BoneData target;
        public int bendDirection = 1;
        public float mix = 1;

        public IkConstraintData(string name)
        {
            if (name == null) throw new ArgumentNullException("name", SinewTexts.NameArgument);
            m_Name = name;
        }

        public string name { get { return m_Name; } }
        public List<BoneData> bones { get { return m_Bones; } }
        public override string ToString() { return m_Name; }
    }
}

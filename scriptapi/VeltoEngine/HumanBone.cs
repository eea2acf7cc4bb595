using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    public struct HumanBone
    {
        string m_BoneName;
        string m_HumanName;
    }
}

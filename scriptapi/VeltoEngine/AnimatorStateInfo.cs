using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    public struct AnimatorStateInfo
    {
        int m_Name;
        int m_Path;
        float m_NormalizedTime;
        float m_Length;
        int m_Tag;
        int m_Loop;
    }
}

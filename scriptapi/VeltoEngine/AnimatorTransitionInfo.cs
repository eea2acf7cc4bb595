using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    public struct AnimatorTransitionInfo
    {
        int m_Name;
        int m_UserName;
        float m_NormalizedTime;
    }
}

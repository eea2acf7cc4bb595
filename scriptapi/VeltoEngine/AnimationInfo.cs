using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    public struct AnimationInfo
    {
        int m_ClipInstanceID;
        float m_Weight;
    }
}

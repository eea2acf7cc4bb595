using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A script call at a point of an animation clip.
    public sealed class AnimationEvent
    {
        internal System.IntPtr m_Ptr;
    }
}

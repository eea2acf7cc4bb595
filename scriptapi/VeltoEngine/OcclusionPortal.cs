using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A doorway that hides what lies behind it while closed.
    public sealed class OcclusionPortal : Component
    {
        public extern bool open
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}

using System.Runtime.CompilerServices;

namespace VeltoEngineInternal
{
    /// Reproduction aids of internal development builds; this player raises.
    public sealed class Reproduction
    {
        public Reproduction()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot();
    }
}

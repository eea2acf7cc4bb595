using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A group of light probes. The running game keeps no probe positions:
    /// reading gives a new empty array, writing is ignored.
    public sealed class LightProbeGroup : Behaviour
    {
        public extern Vector3[] probePositions
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}

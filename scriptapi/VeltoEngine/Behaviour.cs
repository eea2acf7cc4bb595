using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A component that can be enabled and disabled: only enabled behaviours
    /// of active game objects take part in the update passes.
    public class Behaviour : Component
    {
        public Behaviour()
        {
        }

        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}

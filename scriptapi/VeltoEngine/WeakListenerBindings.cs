using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
    /// Calls a set of methods on one target.
    internal sealed class WeakListenerBindings
    {
        /// Invokes every method of the RuntimeMethodHandle array the handle
        /// holds on target with the arguments, in array order; a method that
        /// throws is reported and the next one runs. Nothing happens for a
        /// null target.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void InvokeCallbacks(object target, GCHandle gchandle, object[] parameters);
    }
}

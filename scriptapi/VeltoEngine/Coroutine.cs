using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A running coroutine of a behaviour; the engine keeps its record, and
    /// gets it back when this object is collected.
    public sealed class Coroutine : YieldInstruction
    {
        internal IntPtr m_Ptr;

        Coroutine()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ReleaseCoroutine(IntPtr record);

        ~Coroutine()
        {
            ReleaseCoroutine(m_Ptr);
        }
    }
}

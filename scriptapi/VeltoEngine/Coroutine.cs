using System;

namespace VeltoEngine
{
    /// A running coroutine of a behaviour; the engine keeps its record.
    public sealed class Coroutine : YieldInstruction
    {
        internal IntPtr m_Ptr;

        Coroutine()
        {
        }
    }
}

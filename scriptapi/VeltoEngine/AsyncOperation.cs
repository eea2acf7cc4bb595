using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// An operation that completes over several frames; coroutines can wait
    /// for it. The engine makes these; each holds one reference to the
    /// engine's operation, given back when the collector finalizes it.
    public class AsyncOperation : YieldInstruction
    {
        internal IntPtr m_Ptr;

        public AsyncOperation()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InternalDestroy();

        ~AsyncOperation()
        {
            if (m_Ptr != IntPtr.Zero)
                InternalDestroy();
        }

        public extern bool isDone { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        /// 0 to 1.
        public extern float progress { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        /// Negative values are reported and taken as 0.
        public extern int priority
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool allowSceneActivation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}

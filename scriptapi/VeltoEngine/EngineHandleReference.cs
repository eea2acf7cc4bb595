using System;

namespace VeltoEngine
{
    /// The managed face of engine data that is not an engine Object: equality
    /// is by the engine pointer it holds, and one whose data is gone (a zero
    /// pointer) equals null.
    public class EngineHandleReference
    {
        internal IntPtr m_NativeHandle;

        protected EngineHandleReference() { }

        public static bool operator ==(EngineHandleReference x, EngineHandleReference y)
        {
            object left = x;
            object right = y;
            if (right == null && left == null)
                return true;
            if (right == null)
                return x.m_NativeHandle == IntPtr.Zero;
            if (left == null)
                return y.m_NativeHandle == IntPtr.Zero;
            return x.m_NativeHandle == y.m_NativeHandle;
        }

        public static bool operator !=(EngineHandleReference x, EngineHandleReference y)
        {
            return !(x == y);
        }

        public static implicit operator bool(EngineHandleReference x)
        {
            return x != null;
        }

        /// An object of another class counts as null.
        public override bool Equals(object o)
        {
            return (o as EngineHandleReference) == this;
        }

        /// The low 32 bits of the handle (a 64-bit handle does not fit ToInt32).
        public override int GetHashCode()
        {
            return unchecked((int)m_NativeHandle.ToInt64());
        }
    }
}

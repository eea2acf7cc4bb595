using System;

namespace VeltoEngine
{
    /// The managed face of an engine record that is not an engine object (an
    /// animation state): the engine sets the address and clears it when the
    /// record goes, after which the reference converts to false.
    public class TrackedReference
    {
        internal IntPtr m_Ptr;

        protected TrackedReference()
        {
        }

        public static bool operator ==(TrackedReference x, TrackedReference y)
        {
            object xo = x, yo = y;
            if (yo == null && xo == null)
                return true;
            if (yo == null)
                return x.m_Ptr == IntPtr.Zero;
            if (xo == null)
                return y.m_Ptr == IntPtr.Zero;
            return x.m_Ptr == y.m_Ptr;
        }

        public static bool operator !=(TrackedReference x, TrackedReference y)
        {
            return !(x == y);
        }

        public override bool Equals(object o)
        {
            return (o as TrackedReference) == this;
        }

        public override int GetHashCode()
        {
            return (int)m_Ptr;
        }

        public static implicit operator bool(TrackedReference exists)
        {
            return (object)exists != null && exists.m_Ptr != IntPtr.Zero;
        }
    }
}

using System;

namespace VeltoEngine
{
    /// A device buffer compute shaders and materials read. The engine keeps
    /// the buffer; m_Ptr points to it.
    public sealed class ComputeBuffer
    {
        internal IntPtr m_Ptr;
    }
}

using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A colour or depth surface of a display, as the engine names it.
    public struct RenderBuffer
    {
        internal int m_RenderTextureInstanceID;
        internal int m_BufferPtr;
    }
}

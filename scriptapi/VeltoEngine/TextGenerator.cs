using System.Runtime.CompilerServices;
namespace VeltoEngine
{
    /// Lays text out into vertices.
    public sealed class TextGenerator
    {
        internal System.IntPtr m_Ptr;
    }
}

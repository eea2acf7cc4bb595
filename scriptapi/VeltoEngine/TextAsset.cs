using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Text or raw bytes from the build.
    public class TextAsset : Object
    {
        /// The content up to its first zero byte; empty when that is not valid UTF-8.
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Every byte of the content.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }
}

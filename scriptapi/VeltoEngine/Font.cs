using System.Runtime.CompilerServices;
namespace VeltoEngine
{
    /// A font asset.
    public sealed class Font : Object
    {
        public delegate void FontTextureRebuildCallback();

        public FontTextureRebuildCallback textureRebuildCallback;

        /// The engine's notice that the font's texture was rebuilt.
        static void InvokeFontTextureRebuildCallback_Internal(Font font)
        {
            if (font.textureRebuildCallback != null)
                font.textureRebuildCallback();
        }
    }
}

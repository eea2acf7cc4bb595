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

    /// Where one character of a font sits in its texture.
    public struct CharacterInfo
    {
        public int index;
        public Rect uv;
        public Rect vert;
        public float width;
        public int size;
        public int style;
        public bool flipped;
    }

    /// Lays text out into vertices.
    public sealed class TextGenerator
    {
        internal System.IntPtr m_Ptr;
    }

    /// The look of an immediate-mode GUI control.
    public sealed class GUIStyle
    {
        internal System.IntPtr m_Ptr;
    }

    /// Offsets of the four edges of a rectangle.
    public sealed class RectOffset
    {
        internal System.IntPtr m_Ptr;
    }
}

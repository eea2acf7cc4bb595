using System.Runtime.CompilerServices;
namespace VeltoEngine
{
    /// Where one character of a font sits in its texture.
    public struct CharacterInfo
    {
        public int index;
        public Rect uv;
        public Rect vert;
        public float width;
        public int size;
        public FontStyle style;
        public bool flipped;
    }
}

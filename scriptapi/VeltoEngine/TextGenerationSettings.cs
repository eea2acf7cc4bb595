namespace VeltoEngine
{
    /// What a text generator lays text out with.
    public struct TextGenerationSettings
    {
        public Color color;
        public int fontSize;
        public FontStyle fontStyle;
        public bool richText;
        public TextAnchor textAnchor;
        public TextWrapMode wrapMode;
        public Vector2 extents;
        public Vector2 pivot;
        public Font font;

        /// Colours equal as bytes, vectors approximately equal, the same font.
        public bool Equals(TextGenerationSettings other)
        {
            return CompareColors(color, other.color) && fontSize == other.fontSize && fontStyle == other.fontStyle &&
                   richText == other.richText && textAnchor == other.textAnchor && wrapMode == other.wrapMode &&
                   CompareVector2(extents, other.extents) && CompareVector2(pivot, other.pivot) && font == other.font;
        }

        static bool CompareColors(Color a, Color b)
        {
            Color32 x = a, y = b;
            return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
        }

        static bool CompareVector2(Vector2 a, Vector2 b)
        {
            return Mathf.Approximately(a.x, b.x) && Mathf.Approximately(a.y, b.y);
        }
    }
}

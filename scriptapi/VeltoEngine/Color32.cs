namespace VeltoEngine
{
    /// An RGBA colour of bytes, r first; laid out like the engine's
    /// ColorRGBA32. Equality and hash are the value type's own, byte by byte.
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        /// The text form of Color32 and of Color's formatted text (a property:
        /// the struct holds its four bytes and nothing else).
        internal static string textFormat { get { return "RGBA({0}, {1}, {2}, {3})"; } }

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        /// t is clamped to 0..1; each channel is truncated to a byte.
        public static Color32 Lerp(Color32 a, Color32 b, float t)
        {
            t = Mathf.Clamp01(t);
            return new Color32((byte)(a.r + (b.r - a.r) * t), (byte)(a.g + (b.g - a.g) * t), (byte)(a.b + (b.b - a.b) * t),
                               (byte)(a.a + (b.a - a.a) * t));
        }

        /// Each channel clamped to 0..1, times 255, truncated.
        public static implicit operator Color32(Color c)
        {
            return new Color32((byte)(Mathf.Clamp01(c.r) * 255f), (byte)(Mathf.Clamp01(c.g) * 255f),
                               (byte)(Mathf.Clamp01(c.b) * 255f), (byte)(Mathf.Clamp01(c.a) * 255f));
        }

        public static implicit operator Color(Color32 c)
        {
            return new Color(c.r / 255f, c.g / 255f, c.b / 255f, c.a / 255f);
        }

        public override string ToString()
        {
            return StringFormatter.Format(textFormat, new object[] { r, g, b, a });
        }

        public string ToString(string format)
        {
            return StringFormatter.Format(textFormat, new object[] { r.ToString(format), g.ToString(format), b.ToString(format),
                                                                  a.ToString(format) });
        }
    }
}

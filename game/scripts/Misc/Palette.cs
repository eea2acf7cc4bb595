using VeltoEngine;

namespace Misc
{
    /// The game's fixed colours.
    public static class Palette
    {
        public static readonly Color Orange = new Color(0.97f, 0.47f, 0.19f, 1f);
        public static readonly Color Red = new Color(1f, 0.3f, 0.21f, 1f);
        public static readonly Color DarkRed = new Color(0.76f, 0.22f, 0.16f, 1f);
        public static readonly Color Green = new Color(0.38f, 0.84f, 0.22f, 1f);
        public static readonly Color DarkGreen = new Color(0f, 0.64f, 0f, 1f);
        public static readonly Color White = new Color(1f, 1f, 1f, 1f);
        public static readonly Color TransparentWhite = new Color(1f, 1f, 1f, 0f);
    }
}

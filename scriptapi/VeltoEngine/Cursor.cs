using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// How the cursor is drawn; this device family draws none, either way.
    public enum CursorMode
    {
        Auto = 0,
        ForceSoftware = 1,
    }

    /// The mouse cursor's image.
    public sealed class Cursor
    {
        public Cursor()
        {
        }

        /// The texture with its hot spot at (0, 0); null brings the default cursor back.
        public static void SetCursor(Texture2D texture, CursorMode mode)
        {
            SetCursor(texture, Vector2.zero, mode);
        }

        public static void SetCursor(Texture2D texture, Vector2 hotspot, CursorMode mode)
        {
            INTERNAL_CALL_SetCursor(texture, ref hotspot, mode);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_SetCursor(Texture2D texture, ref Vector2 hotspot, CursorMode mode);
    }
}

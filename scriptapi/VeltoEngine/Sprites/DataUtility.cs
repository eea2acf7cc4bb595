using System.Runtime.CompilerServices;

namespace VeltoEngine.Sprites
{
    /// What user-interface code needs of sliced sprites: texture
    /// coordinates inside and around the border, the cut margins and the
    /// least size.
    public sealed class DataUtility
    {
        public static Vector4 GetInnerUV(Sprite sprite)
        {
            Vector4 value = Vector4.zero;
            GetInnerUV(sprite, out value);
            return value;
        }

        public static Vector4 GetOuterUV(Sprite sprite)
        {
            Vector4 value = Vector4.zero;
            GetOuterUV(sprite, out value);
            return value;
        }

        public static Vector4 GetPadding(Sprite sprite)
        {
            Vector4 value = Vector4.zero;
            GetPadding(sprite, out value);
            return value;
        }

        public static Vector2 GetMinSize(Sprite sprite)
        {
            Vector2 value = Vector2.zero;
            Internal_GetMinSize(sprite, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetInnerUV(Sprite sprite, out Vector4 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetOuterUV(Sprite sprite, out Vector4 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetPadding(Sprite sprite, out Vector4 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_GetMinSize(Sprite sprite, out Vector2 output);
    }
}

using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    public enum SpriteMeshType
    {
        FullRect = 0,
        Tight = 1,
    }

    public enum SpritePackingMode
    {
        Tight = 0,
        Rectangle = 1,
    }

    public enum SpritePackingRotation
    {
        None = 0,
        Any = 15,
    }

    /// A rectangle of a texture with a pivot and a scale in pixels per world
    /// unit, drawn by sprite renderers.
    public sealed class Sprite : Object
    {
        Sprite()
        {
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot, float pixelsToUnits, uint extrude,
                                    SpriteMeshType meshType, Vector4 border)
        {
            return INTERNAL_CALL_Create(texture, ref rect, ref pivot, pixelsToUnits, extrude, meshType, ref border);
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot, float pixelsToUnits, uint extrude,
                                    SpriteMeshType meshType)
        {
            return Create(texture, rect, pivot, pixelsToUnits, extrude, meshType, Vector4.zero);
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot, float pixelsToUnits, uint extrude)
        {
            return Create(texture, rect, pivot, pixelsToUnits, extrude, SpriteMeshType.Tight, Vector4.zero);
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot, float pixelsToUnits)
        {
            return Create(texture, rect, pivot, pixelsToUnits, 0, SpriteMeshType.Tight, Vector4.zero);
        }

        public static Sprite Create(Texture2D texture, Rect rect, Vector2 pivot)
        {
            return Create(texture, rect, pivot, 100.0f, 0, SpriteMeshType.Tight, Vector4.zero);
        }

        public Bounds bounds
        {
            get
            {
                Bounds value = new Bounds();
                get_bounds(out value);
                return value;
            }
        }

        public Rect rect
        {
            get
            {
                Rect value = new Rect();
                get_rect(out value);
                return value;
            }
        }

        public extern Texture2D texture
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public Rect textureRect
        {
            get
            {
                Rect value = new Rect();
                get_textureRect(out value);
                return value;
            }
        }

        public Vector2 textureRectOffset
        {
            get
            {
                Vector2 value = Vector2.zero;
                Internal_GetTextureRectOffset(this, out value);
                return value;
            }
        }

        public extern bool packed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern SpritePackingMode packingMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern SpritePackingRotation packingRotation
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public Vector4 border
        {
            get
            {
                Vector4 value = Vector4.zero;
                get_border(out value);
                return value;
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Sprite INTERNAL_CALL_Create(Texture2D texture, ref Rect rect, ref Vector2 pivot,
                                                  float pixelsToUnits, uint extrude, SpriteMeshType meshType,
                                                  ref Vector4 border);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void get_bounds(out Bounds value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void get_rect(out Rect value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void get_textureRect(out Rect value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_GetTextureRectOffset(Sprite sprite, out Vector2 output);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void get_border(out Vector4 value);
    }
}

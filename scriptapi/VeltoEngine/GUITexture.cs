using System.Runtime.CompilerServices;
namespace VeltoEngine
{
    /// A texture drawn in screen space as a nine-slice.
    public sealed class GUITexture : GUIElement
    {
        public Color color
        {
            get { Color value; INTERNAL_get_color(out value); return value; }
            set { INTERNAL_set_color(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_color(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_color(ref Color value);

        public extern Texture texture
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public Rect pixelInset
        {
            get { Rect value; INTERNAL_get_pixelInset(out value); return value; }
            set { INTERNAL_set_pixelInset(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_pixelInset(out Rect value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_pixelInset(ref Rect value);

        /// A new offset holding a copy of the borders; changing it changes
        /// nothing until it is assigned back.
        public RectOffset border
        {
            get { RectOffset offset = new RectOffset(); Internal_GetBorder(offset); return offset; }
            set { Internal_SetBorder(value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_GetBorder(RectOffset offset);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetBorder(RectOffset value);
    }
}

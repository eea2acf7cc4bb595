using System.Runtime.CompilerServices;
namespace VeltoEngine
{
    /// The base of the screen-space text and texture elements.
    public class GUIElement : Behaviour
    {
        /// Whether the point lies in the element's screen rect for the camera
        /// (the whole screen without one); layers are not considered.
        public bool HitTest(Vector3 screenPosition, Camera camera)
        {
            return INTERNAL_CALL_HitTest(this, ref screenPosition, camera);
        }

        public bool HitTest(Vector3 screenPosition)
        {
            return HitTest(screenPosition, null);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_HitTest(GUIElement self, ref Vector3 screenPosition, Camera camera);

        public Rect GetScreenRect(Camera camera)
        {
            Rect rect;
            INTERNAL_CALL_GetScreenRect(this, camera, out rect);
            return rect;
        }

        public Rect GetScreenRect()
        {
            return GetScreenRect(null);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_GetScreenRect(GUIElement self, Camera camera, out Rect rect);
    }
}

using VeltoEngine;

namespace Screens
{
    /// Shows or hides the renderer of a state marker; a marker without one is left alone.
    static class ButtonLook
    {
        public static void Show(Component marker, bool shown)
        {
            if (marker == null)
                return;
            Renderer renderer = marker.GetComponent<Renderer>();
            if (renderer != null)
                renderer.enabled = shown;
        }

        public static void SetEnabled(Behaviour companion, bool enabled)
        {
            if (companion != null)
                companion.enabled = enabled;
        }
    }
}

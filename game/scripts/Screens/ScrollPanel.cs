using Signals;
using VeltoEngine;

namespace Screens
{
    /// A scroll list's behaviour: tells the buttons that the list scrolled
    /// (a scroll cancels a pending press), sizes the content and dims the
    /// whole list. Dimming switches 2D colliders as well as 3D ones: the
    /// touch input ray-tests 2D physics, so a dimmed list must not take taps.
    public class ScrollPanel : MonoBehaviour
    {
        /// The panel's own collider: it goes with the interactive state.
        public Behaviour companion;
        public Pix2dBaseSprite sprite1;
        public Pix2dBaseSprite sprite2;
        public Pix2dBaseSprite sprite3;
        public Pix2dUIScrollableArea scrollArea;

        public static readonly Signal Scrolled = new Signal();
        public static readonly Color HiddenColour = new Color(1f, 1f, 1f, 0f);
        public static readonly Color ShownColour = new Color(1f, 1f, 1f, 1f);
        public static readonly Color DimmedColour = new Color(1f, 1f, 1f, 0.5f);

        /// The scroll area's message, delivered by name with one argument.
        public void OnScroll(object ignored)
        {
            Scrolled.Send();
        }

        public void FitContent(float extra)
        {
            scrollArea.ContentLength = scrollArea.MeasureContentLength() / 4f + extra;
        }

        public void SetInteractive(bool on)
        {
            if (companion != null)
                companion.enabled = on;
            if (scrollArea != null)
                scrollArea.enabled = on;
            foreach (Collider collider in GetComponentsInChildren<Collider>())
                collider.enabled = on;
            foreach (Collider2D collider in GetComponentsInChildren<Collider2D>())
                collider.enabled = on;
            if (on)
            {
                Tint(ShownColour, sprite2, sprite3, sprite1);
                foreach (Pix2dBaseSprite sprite in GetComponentsInChildren<Pix2dBaseSprite>())
                    sprite.color = ShownColour;
            }
            else
            {
                foreach (Pix2dBaseSprite sprite in GetComponentsInChildren<Pix2dBaseSprite>())
                    sprite.color = DimmedColour;
                Tint(HiddenColour, sprite2, sprite3, sprite1);
            }
        }

        static void Tint(Color colour, params Pix2dBaseSprite[] sprites)
        {
            foreach (Pix2dBaseSprite sprite in sprites)
                if (sprite != null)
                    sprite.color = colour;
        }
    }
}

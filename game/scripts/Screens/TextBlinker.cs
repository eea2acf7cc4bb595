using VeltoEngine;

namespace Screens
{
    /// Blinks the text on its object: every period of fixed steps (strictly
    /// more than it) the text turns transparent or back to its own colour.
    public class TextBlinker : MonoBehaviour
    {
        Pix2dTextMesh text;
        public float period = 0.3f;
        Color baseColour;
        float timer;
        // The blinker's own switch, by the name its screens give it; it
        // hides the component's old game-object switch on purpose.
        public new bool active = true;

        static readonly Color Transparent = new Color(1f, 1f, 1f, 0f);

        void Start()
        {
            text = GetComponent<Pix2dTextMesh>();
            baseColour = text.color;
        }

        void FixedUpdate()
        {
            if (!active)
                return;
            timer += Time.fixedDeltaTime;
            if (timer > period)
            {
                text.color = text.color == baseColour ? Transparent : baseColour;
                timer = 0f;
            }
        }

        /// Freezes the blinking and hides the text, or shows it and goes on.
        public void SetActive(bool on)
        {
            active = on;
            Renderer shown = GetComponent<Renderer>();
            if (shown != null)
                shown.enabled = on;
        }
    }
}

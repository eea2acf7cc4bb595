using VeltoEngine;

namespace Screens
{
    /// Switches a renderer on and off every period of fixed steps.
    public class RendererBlinker : MonoBehaviour
    {
        public Renderer blinking;
        public float period = 0.5f;
        float timer;

        void FixedUpdate()
        {
            timer += Time.fixedDeltaTime;
            if (timer > period)
            {
                timer = 0f;
                blinking.enabled = !blinking.enabled;
            }
        }
    }
}

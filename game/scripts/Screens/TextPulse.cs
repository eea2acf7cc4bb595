using VeltoEngine;

namespace Screens
{
    /// Pulses the text on its object: over each period of fixed steps its
    /// scale swells by `swell` and settles back. The text draws in every
    /// frame, so a call to act (START) stays readable, where a blink would
    /// hide it half of the time.
    public class TextPulse : MonoBehaviour
    {
        public float period = 1.2f;
        public float swell = 0.08f;
        Vector3 baseScale;
        float timer;

        void Start() { baseScale = transform.localScale; }

        void FixedUpdate()
        {
            timer = (timer + Time.fixedDeltaTime) % period;
            float wave = 0.5f - 0.5f * Mathf.Cos(timer / period * 2f * (float)System.Math.PI);
            transform.localScale = baseScale * (1f + swell * wave);
        }
    }
}

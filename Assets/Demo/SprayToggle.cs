using VeltoEngine;

namespace Demo
{
    /// Starts the snow spray a moment into the run; then every finger that
    /// touches down stops it or starts it again. A spray started after its
    /// last flakes have gone comes back one speed step faster, from the
    /// slowest again past the fastest.
    public class SprayToggle : MonoBehaviour
    {
        public ParticleSystem spray;
        public float startAfterSeconds = 1f;
        public float speedStep = 0.6f;
        public float slowestSpeed = 2f;
        public float fastestSpeed = 4f;

        bool started;
        bool emitting;

        void Update()
        {
            if (spray == null)
                return;
            if (!started && Time.time >= startAfterSeconds)
                Toggle();
            for (int i = 0; i < Input.touchCount; ++i)
            {
                if (Input.GetTouch(i).phase == TouchPhase.Began)
                    Toggle();
            }
        }

        void Toggle()
        {
            started = true;
            if (emitting)
            {
                spray.Stop();
                emitting = false;
                return;
            }
            if (!spray.isPlaying)
            {
                float speed = spray.startSpeed + speedStep;
                spray.startSpeed = speed > fastestSpeed ? slowestSpeed : speed;
            }
            spray.Play();
            emitting = true;
        }
    }
}

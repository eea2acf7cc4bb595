using VeltoEngine;

namespace Samples
{
    /// Turns about its own up axis at speed degrees a second.
    public class Spinner : MonoBehaviour
    {
        public float speed;

        void Update() { transform.Rotate(new Vector3(0f, 1f, 0f), speed * Time.deltaTime); }

        public void SpinForward() { speed = 4f; }
        public void SpinBack() { speed = -4f; }
        public void Stop() { speed = 0f; }
    }
}

using VeltoEngine;

namespace Cameras
{
    /// Shakes its camera by random displacements that fade over the shake;
    /// they add up from frame to frame, the follow step pulling back. A
    /// shake holds while time stands (a pause, a hint, the prize overlay):
    /// its time left would not run down, and with no follow step pulling
    /// back its displacements would walk the view away a frame at a time.
    public class CameraShake : MonoBehaviour
    {
        VeltoEngine.Camera shakenCamera;
        float offsetX;
        float offsetY;
        float duration;
        float remaining;
        float magnitude;
        Vector3 offset;

        void Awake()
        {
            offset = Vector3.zero;
            shakenCamera = GetComponent<VeltoEngine.Camera>();
        }

        public void Shake(float seconds, float amplitude)
        {
            duration = seconds;
            remaining = seconds;
            magnitude = amplitude;
        }

        void Update()
        {
            if (remaining <= 0f || Time.deltaTime <= 0f)
                return;
            remaining -= Time.deltaTime;
            if (remaining > 0f)
            {
                float a = magnitude * (remaining / duration);
                offsetX = VeltoEngine.Random.Range(-a, a);
                offsetY = VeltoEngine.Random.Range(-a, a);
                offset = new Vector3(offsetX, offsetY, 0f);
                shakenCamera.transform.localPosition = shakenCamera.transform.localPosition + offset;
            }
            else
            {
                offsetX = 0f;
                offsetY = 0f;
            }
        }
    }
}

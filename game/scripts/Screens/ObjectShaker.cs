using VeltoEngine;

namespace Screens
{
    /// Jitters a target for a while, on the fixed step. The offsets are added
    /// and never taken back, so the target drifts by up to the amplitude per
    /// axis and step: it is meant for objects something else places again
    /// every frame (a following camera).
    public class ObjectShaker : MonoBehaviour
    {
        public GameObject target;
        public float amplitude;
        public float remainingTime;
        Vector2 offset;
        Vector3 position;

        /// Taken when forced or when no shake runs; else the running one goes on.
        public void Shake(GameObject shaken, float shakeAmplitude, float duration, bool force)
        {
            if (!force && offset != Vector2.zero)
                return;
            target = shaken;
            amplitude = shakeAmplitude;
            remainingTime = duration;
            offset = Vector2.zero;
        }

        void FixedUpdate()
        {
            if (remainingTime > 0f)
            {
                remainingTime -= Time.fixedDeltaTime;
                offset = remainingTime > 0f
                    ? new Vector2(VeltoEngine.Random.Range(0f, amplitude), VeltoEngine.Random.Range(0f, amplitude))
                    : Vector2.zero;
            }
            if (offset != Vector2.zero && target != null)
            {
                position = target.transform.position;
                position.x += offset.x;
                position.y += offset.y;
                target.transform.position = position;
            }
        }
    }
}

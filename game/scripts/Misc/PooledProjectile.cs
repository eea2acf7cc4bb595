using System.Collections;
using VeltoEngine;

namespace Misc
{
    /// A pooled shot: flies its range, leaves an impact and goes back to the
    /// pool. A speed of 0 never lands.
    public class PooledProjectile : MonoBehaviour
    {
        const string FlightRoutine = "Flight";

        public Component impactPrefab;
        public float range;
        public float speed;

        void OnEnable()
        {
            StartCoroutine(FlightRoutine);
        }

        void OnDisable()
        {
            StopAllCoroutines();
        }

        IEnumerator Flight()
        {
            float travelled = 0f;
            while (travelled < range)
            {
                float step = speed * Time.deltaTime;
                travelled += step;
                transform.position += transform.forward * step;
                yield return null;
            }
            ObjectPool.Spawn(impactPrefab, transform.position);
            ObjectPool.Recycle(this);
        }
    }
}

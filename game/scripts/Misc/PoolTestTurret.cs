using VeltoEngine;

namespace Misc
{
    /// A developer's turret that turns to the pointer and fires pooled shots
    /// on a click; only test scenes hold it.
    public class PoolTestTurret : MonoBehaviour
    {
        const float TurnRate = 10f;

        public PooledProjectile projectilePrefab;
        public Transform muzzle;

        void Start()
        {
            ObjectPool.CreatePool(projectilePrefab);
            ObjectPool.CreatePool(projectilePrefab.impactPrefab);
        }

        void Update()
        {
            Ray ray = Camera.main.ScreenPointToRay(Input.mousePosition);
            Plane plane = new Plane(Vector3.up, transform.position);
            float distance;
            if (!plane.Raycast(ray, out distance))
                return;
            Vector3 dir = (ray.GetPoint(distance) - transform.position).normalized;
            transform.rotation = Quaternion.Lerp(transform.rotation, Quaternion.LookRotation(dir),
                                                 TurnRate * Time.deltaTime);
            if (Input.GetMouseButtonDown(0))
                ObjectPool.Spawn(projectilePrefab, muzzle.position, muzzle.rotation);
        }
    }
}

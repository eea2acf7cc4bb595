using VeltoEngine;

namespace Screens
{
    /// Eases its object toward a target point: each frame covers speed x
    /// frame time of the remaining distance (clamped to all of it), so it
    /// slows down as it arrives.
    public class SmoothFollower : MonoBehaviour
    {
        Transform follower;
        Vector3 currentTarget;
        public Vector3 target;
        public float speed = 4f;

        void Start()
        {
            follower = GetComponent<Transform>();
        }

        void Update()
        {
            currentTarget = target;
            follower.position = Vector3.Lerp(follower.position, currentTarget, speed * Time.deltaTime);
        }

        /// A message target for other scripts.
        public void SetTarget(Vector3 point)
        {
            target = point;
        }
    }
}

using VeltoEngine;

namespace Pix2dSamples
{
    /// Moves its camera object towards a target at a steady speed and zooms
    /// the sprite camera out as the target's 3D body gets faster.
    public class FollowCamera : MonoBehaviour
    {
        // The zoom moves towards its aim by at most this much a second.
        const float ZoomRate = 0.2f;

        Pix2dCamera spriteCamera;
        public Transform target;
        public float followSpeed = 1f;
        public float minZoomSpeed = 20f;
        public float maxZoomSpeed = 40f;
        public float maxZoomFactor = 0.6f;

        void Start()
        {
            spriteCamera = GetComponent<Pix2dCamera>();
        }

        /// The zoom factor aimed at for a target moving at the given speed.
        public float ZoomAim(float speed)
        {
            float t = Mathf.Clamp01((speed - minZoomSpeed) / (maxZoomSpeed - minZoomSpeed));
            return 1f + (maxZoomFactor - 1f) * t;
        }

        void Update()
        {
            if (target == null)
                return;
            float dt = Time.deltaTime;
            Vector3 p = transform.position;
            Vector3 moved = Vector3.MoveTowards(p, target.position, followSpeed * dt);
            moved.z = p.z;
            transform.position = moved;
            Rigidbody body = target.GetComponent<Rigidbody>();
            if (body != null && spriteCamera != null)
            {
                float aim = ZoomAim(body.velocity.magnitude);
                spriteCamera.ZoomFactor = Mathf.MoveTowards(spriteCamera.ZoomFactor, aim, ZoomRate * dt);
            }
        }
    }
}

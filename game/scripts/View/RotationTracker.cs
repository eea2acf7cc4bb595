using Rider;
using VeltoEngine;

namespace View
{
    /// Adds up how far its object has turned since the rider last landed,
    /// signed (counter-clockwise positive); flips are 290-degree steps of it.
    public class RotationTracker : MonoBehaviour
    {
        /// Degrees between two flips counted.
        public const int DegreesPerFlip = 290;

        Transform tracked;
        public float totalAngle;
        int resets;
        Vector3 lastRight;

        void Start()
        {
            tracked = GetComponent<Transform>();
            VornController.Landed.AddListener(gameObject, nameof(ResetCount));
        }

        public void ResetCount()
        {
            totalAngle = 0f;
            resets = 0;
            ResetDirection();
        }

        public void ResetDirection()
        {
            lastRight = FlatRight();
        }

        void Update()
        {
            Vector3 right = FlatRight();
            float angle = Vector3.Angle(lastRight, right);
            if (Vector3.Cross(lastRight, right).z < 0f)
                angle = -angle;
            totalAngle += angle;
            lastRight = right;
        }

        public int FlipCount()
        {
            return (int)totalAngle / DegreesPerFlip;
        }

        Vector3 FlatRight()
        {
            Vector3 right = transform.TransformDirection(Vector3.right);
            right.z = 0f;
            return right;
        }
    }
}

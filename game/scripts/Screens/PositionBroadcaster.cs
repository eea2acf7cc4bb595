using VeltoEngine;

namespace Screens
{
    /// Publishes its object's world position each frame for scripts that
    /// place themselves by it (the busy overlay, for one).
    public class PositionBroadcaster : MonoBehaviour
    {
        /// Zero until the first frame.
        public static Vector3 Position;

        Transform broadcast;

        void Start()
        {
            broadcast = GetComponent<Transform>();
        }

        void Update()
        {
            Position = broadcast.position;
        }
    }
}

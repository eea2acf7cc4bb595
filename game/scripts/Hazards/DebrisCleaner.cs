using VeltoEngine;

namespace Hazards
{
    /// Keeps its debris still until thrown, and after a 5 s warm-up removes
    /// the pieces that fell below the kill height.
    public class DebrisCleaner : MonoBehaviour
    {
        public Rigidbody2D[] bodies;
        public float killHeight = -700f;
        public int count;
        public float warmUp;

        void Start()
        {
            bodies = GetComponentsInChildren<Rigidbody2D>();
            count = bodies.Length;
            foreach (Rigidbody2D piece in bodies)
                piece.isKinematic = true;
        }

        void FixedUpdate()
        {
            if (warmUp <= 5f)
            {
                warmUp += Time.fixedDeltaTime;
                return;
            }
            for (int i = 0; i < count; i++)
                if (bodies[i] != null && bodies[i].transform.position.y < killHeight)
                    Destroy(bodies[i].gameObject);
        }
    }
}

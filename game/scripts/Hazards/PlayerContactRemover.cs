using Course;
using VeltoEngine;

namespace Hazards
{
    /// Debris that the rider never collides with, removed when it touches the rider's layer.
    public class PlayerContactRemover : MonoBehaviour
    {
        void Awake()
        {
            Physics2D.IgnoreLayerCollision(LayerMask.NameToLayer(CourseNames.PlayerTag),
                                           LayerMask.NameToLayer(CourseNames.FragmentLayer), true);
        }

        void OnCollisionEnter2D(Collision2D collision)
        {
            if (collision.gameObject.layer == LayerMask.NameToLayer(CourseNames.PlayerTag))
                Destroy(gameObject);
        }
    }
}

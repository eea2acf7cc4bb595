using Course;
using Enums;
using Game;
using VeltoEngine;

namespace Hazards
{
    /// Kills the rider (kind Fallen) when any of its colliders but the rider
    /// part enters.
    public class DeathZone : MonoBehaviour
    {
        void OnTriggerEnter2D(Collider2D other)
        {
            GameObject entered = other.gameObject;
            if (entered.layer == LayerMask.NameToLayer(CourseNames.PlayerTag) &&
                !entered.CompareTag(CourseNames.RiderTag))
            {
                // The zone's own place, as every piece logs: which of the
                // rider's colliders enters first is the physics' contact order.
                PieceLog.Acted(gameObject.name, PieceLog.Fell, transform.position.x);
                GameController.PlayerDied.Send(Death.Fallen);
            }
        }
    }
}

using Course;
using Enums;
using Game;
using VeltoEngine;

namespace Hazards
{
    /// Kills the rider (kind Crushed) when a collider of the kill layer enters.
    public class KillZone : MonoBehaviour
    {
        void OnTriggerEnter2D(Collider2D other)
        {
            if (other.gameObject.layer == LayerMask.NameToLayer(CourseNames.KillLayer))
            {
                PieceLog.Acted(gameObject, PieceLog.Crushed);
                GameController.PlayerDied.Send(Death.Crushed);
            }
        }
    }
}

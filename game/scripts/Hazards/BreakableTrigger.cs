using Course;
using Signals;
using VeltoEngine;

namespace Hazards
{
    /// Announces its game object when the rider's layer touches it; the
    /// debris spawner that listens destroys it.
    public class BreakableTrigger : MonoBehaviour
    {
        public static readonly Signal brokenSignal = new Signal(typeof(GameObject));

        void OnTriggerEnter2D(Collider2D other)
        {
            if (other.gameObject.layer == LayerMask.NameToLayer(CourseNames.PlayerTag))
            {
                PieceLog.Acted(gameObject, PieceLog.Broken);
                brokenSignal.Send(gameObject);
            }
        }
    }
}

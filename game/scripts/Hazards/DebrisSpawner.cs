using Course;
using VeltoEngine;

namespace Hazards
{
    /// Replaces a broken piece by its debris, turned by a random whole angle.
    public class DebrisSpawner : MonoBehaviour
    {
        const float kDebrisTorque = -500f;

        public Component debrisPrefab;

        void Awake()
        {
            BreakableTrigger.brokenSignal.AddListener(gameObject, nameof(OnBroken));
        }

        public void OnBroken(GameObject broken)
        {
            Destroy(broken);
            PieceLog.Acted(gameObject, PieceLog.Spawned);
            Quaternion turn = Quaternion.Euler(0f, 0f, VeltoEngine.Random.Range(0, 360));
            Component debris = (Component)Instantiate(debrisPrefab, transform.position, turn);
            debris.gameObject.layer = LayerMask.NameToLayer(CourseNames.FragmentLayer);
            Rigidbody2D body = debris.GetComponent<Rigidbody2D>();
            if (body != null)
                body.AddTorque(kDebrisTorque);
        }
    }
}

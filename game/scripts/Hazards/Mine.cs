using Course;
using Enums;
using Game;
using Forces;
using Prizes;
using Rider;
using Signals;
using VeltoEngine;

namespace Hazards
{
    /// A mine: kills the rider who runs into it, unless the rider boosts or
    /// the smash prize runs, which set it off instead. An explosion flings
    /// loose objects around it and sets off the mines within its radius, in
    /// the same step, depth first.
    public class Mine : MonoBehaviour
    {
        public static readonly Signal explodedSignal = new Signal(typeof(GameObject));
        public static readonly Signal hitSignal = new Signal();
        public static Collider2D[] hits;

        const float kBlastForce = 140f;
        const int kDebrisTorque = 150;

        public GameObject effectPrefab;
        Rigidbody2D body;
        bool boosting;
        public float radius = 10f;
        bool exploded;
        Vector2 center;

        void Awake()
        {
            center = Vector2.zero;
            body = GetComponent<Rigidbody2D>();
            body.isKinematic = true;
            explodedSignal.AddListener(gameObject, nameof(OnMineExploded));
        }

        void Start()
        {
            VornController.BoostChanged.AddListener(gameObject, nameof(OnBoostChanged));
        }

        public void OnBoostChanged(bool on) { boosting = on; }

        public void Detonate(object ignored) { Explode(); }

        public void Explode()
        {
            if (exploded)
                return;
            body.isKinematic = false;
            exploded = true;
            PieceLog.Acted(gameObject, PieceLog.Exploded);
            Blast();
            if (effectPrefab != null)
            {
                GameObject effect = (GameObject)Instantiate(effectPrefab);
                Vector3 here = transform.position;
                effect.transform.position = new Vector3(here.x, here.y, effect.transform.position.z);
            }
            VornController.BoostChanged.RemoveListener(gameObject, nameof(OnBoostChanged));
            explodedSignal.RemoveListener(gameObject, nameof(OnMineExploded));
            explodedSignal.Send(gameObject);
            Destroy(gameObject);
        }

        public void Blast()
        {
            Vector3 here = transform.position;
            center = new Vector2(here.x, here.y);
            hits = Physics2D.OverlapCircleAll(center, radius);
            int thrown = LayerMask.NameToLayer(CourseNames.ThrownLayer);
            foreach (Collider2D hit in hits)
            {
                if (!hit.gameObject.CompareTag(CourseNames.DebrisTag))
                    continue;
                Rigidbody2D loose = hit.GetComponent<Rigidbody2D>();
                loose.isKinematic = false;
                loose.AddTorque(VeltoEngine.Random.Range(-kDebrisTorque, kDebrisTorque));
                Physics2DHelpers.AddExplosionForce2D(loose, kBlastForce, here, radius);
                hit.gameObject.layer = thrown;
            }
        }

        public void OnMineExploded(GameObject other)
        {
            if (other.GetInstanceID() == gameObject.GetInstanceID())
                return;
            Vector3 there = other.transform.position;
            center = new Vector2(there.x, there.y);
            hits = Physics2D.OverlapCircleAll(center, radius, 1 << LayerMask.NameToLayer(CourseNames.MineLayer));
            Collider2D own = GetComponent<Collider2D>();
            foreach (Collider2D hit in hits)
                if (hit == own)
                    Explode();
        }

        void OnTriggerEnter2D(Collider2D other)
        {
            if (!other.gameObject.CompareTag(CourseNames.PlayerTag))
                return;
            if (boosting)
            {
                Explode();
            }
            else if (PrizeHandler.ActiveKind == PrizeKind.BreakThrough && !exploded)
            {
                Explode();
            }
            else if (!exploded)
            {
                PieceLog.Acted(gameObject, PieceLog.Hit);
                hitSignal.Send();
                GameController.PlayerDied.Send(Death.Blown);
            }
        }
    }
}

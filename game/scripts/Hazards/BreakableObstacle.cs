using Course;
using Enums;
using Forces;
using Game;
using Prizes;
using Rider;
using VeltoEngine;

namespace Hazards
{
    /// An obstacle that kills the rider on contact, unless the rider is
    /// boosting or the break-through prize is active: then it explodes into
    /// its debris prefab, throws the loose debris around it and replaces
    /// the breakable neighbours within reach (which do not blast in turn).
    public class BreakableObstacle : MonoBehaviour
    {
        public const float BlastRadius = 30f;
        public const float PushForce = 200f;
        public const float PushRadius = 130f;
        public const string BreakableTag = Names.Tags.Breakable;

        public static Collider2D[] LastBlastColliders = new Collider2D[0];

        public Object debrisPrefab;
        public Rigidbody2D body;
        public bool boosting;
        public bool exploded;
        public Vector2 blastCentre;

        void Awake()
        {
            body = GetComponent<Rigidbody2D>();
            if (body != null)
                body.isKinematic = true;
        }

        void Start() { VornController.BoostChanged.AddListener(gameObject, nameof(OnBoostChanged)); }

        public void OnBoostChanged(bool on) { boosting = on; }

        void OnTriggerEnter2D(Collider2D other)
        {
            if (!other.gameObject.CompareTag(CourseNames.PlayerTag))
                return;
            if (boosting || (PrizeHandler.ActiveKind == PrizeKind.BreakThrough && !exploded))
                Explode();
            else if (!exploded)
            {
                PieceLog.Acted(gameObject, PieceLog.Hit);
                GameController.PlayerDied.Send(Death.Blown);
            }
        }

        /// A layer by name; an unknown name is reported and the layer kept.
        static void SetLayer(GameObject target, string layerName)
        {
            int layer = LayerMask.NameToLayer(layerName);
            if (layer < 0)
                Debug.LogWarning(Literals.UnknownLayer + layerName);
            else
                target.layer = layer;
        }

        void PlaceDebris(Vector3 at)
        {
            GameObject debris = Instantiate(debrisPrefab) as GameObject;
            if (debris == null)
                return;
            debris.transform.position = new Vector3(at.x, at.y, debris.transform.position.z);
        }

        public void Explode()
        {
            if (exploded)
                return;
            if (body != null)
                body.isKinematic = false;
            SetLayer(gameObject, CourseNames.DebrisTag);
            exploded = true;
            PieceLog.Acted(gameObject, PieceLog.Exploded);
            Blast();
            PlaceDebris(transform.position);
            VornController.BoostChanged.RemoveListener(gameObject, nameof(OnBoostChanged));
            Destroy(gameObject);
        }

        public void Blast()
        {
            Vector3 own = transform.position;
            blastCentre = new Vector2(own.x, own.y);
            LastBlastColliders = Physics2D.OverlapCircleAll(blastCentre, BlastRadius, Physics2D.AllLayers,
                                                            float.NegativeInfinity, float.PositiveInfinity);
            Vector3 pushCentre = new Vector3(own.x - 10f, own.y, own.z);
            foreach (Collider2D found in LastBlastColliders)
            {
                GameObject other = found.gameObject;
                if (other.CompareTag(CourseNames.DebrisTag))
                {
                    Rigidbody2D piece = found.GetComponent<Rigidbody2D>();
                    if (piece != null)
                    {
                        piece.isKinematic = false;
                        piece.AddTorque(Random.Range(-250, 250));
                        Physics2DHelpers.AddExplosionForce2D(piece, PushForce, pushCentre, PushRadius);
                    }
                    SetLayer(other, CourseNames.ThrownLayer);
                    VornController.BoostChanged.RemoveListener(other, nameof(OnBoostChanged));
                }
                else if (other.CompareTag(BreakableTag) && other.GetInstanceID() != gameObject.GetInstanceID())
                {
                    PlaceDebris(other.transform.position);
                    VornController.BoostChanged.RemoveListener(other, nameof(OnBoostChanged));
                    Destroy(other);
                }
            }
        }
    }
}

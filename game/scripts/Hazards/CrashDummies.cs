using Enums;
using Forces;
using Profile;
using Skins;
using Sound;
using VeltoEngine;

namespace Hazards
{
    /// Two thrown figures dressed as the rider, eyes closed, launched with
    /// the rider's velocity when it crashes.
    public class CrashDummies : MonoBehaviour
    {
        const float PushForce = 150f;
        const float PushRadius = 100f;

        public GameObject partA;
        public GameObject partB;
        public Vector3 startA;
        public Vector3 startB;

        void Awake()
        {
            startA = partA.transform.position;
            startB = partB.transform.position;
        }

        void Start()
        {
            Dress();
        }

        public void Dress()
        {
            if (!StateModel.HasCurrent)
                return;
            DressPart(partA, VornSkinApplier.BlinkSlotNameA, VornSkinApplier.BlinkClosedA);
            DressPart(partB, VornSkinApplier.BlinkSlotNameB, VornSkinApplier.BlinkClosedB);
        }

        static void DressPart(GameObject part, string slot, string closed)
        {
            VornSkinApplier applier = part.GetComponent<VornSkinApplier>();
            applier.ApplyDefaults(StateModel.GetEquippedItems(), StateModel.GetColour10(), StateModel.GetColour8(),
                                  StateModel.GetColour17(), StateModel.GetColour18(), 0);
            applier.SetAttachment(slot, closed);
        }

        public void Launch(Rigidbody2D source)
        {
            Rigidbody2D a = partA.GetComponent<Rigidbody2D>(), b = partB.GetComponent<Rigidbody2D>();
            a.isKinematic = false;
            b.isKinematic = false;
            a.velocity = source.velocity;
            b.velocity = source.velocity;
            a.AddTorque(Random.Range(-250, 250));
            b.AddTorque(Random.Range(-100, 100));
            Physics2DHelpers.AddExplosionForce2D(a, PushForce, transform.position, PushRadius);
            Physics2DHelpers.AddExplosionForce2D(b, PushForce, transform.position, PushRadius);
            partA.GetComponent<Renderer>().enabled = true;
            partB.GetComponent<Renderer>().enabled = true;
            SoundManager.PlayOneShot((SoundId)39, 1f, false);
            SoundManager.PlayOneShot((SoundId)40, 1f, false);
            SoundManager.PlayOneShot((SoundId)26, 1f, false);
        }

        public void ResetPose()
        {
            Reset(partA, startA);
            Reset(partB, startB);
        }

        static void Reset(GameObject part, Vector3 start)
        {
            Rigidbody2D body = part.GetComponent<Rigidbody2D>();
            body.velocity = Vector2.zero;
            body.angularVelocity = 0f;
            body.isKinematic = true;
            part.GetComponent<Renderer>().enabled = false;
            part.transform.rotation = Quaternion.identity;
            part.transform.position = start;
        }

        public GameObject PartA() { return partA; }
        public GameObject PartB() { return partB; }
    }
}

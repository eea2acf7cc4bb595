using System.Globalization;
using VeltoEngine;

namespace PhysicsJoints
{
    /// Pushes the joint scene's bodies and logs, after each fixed step,
    /// "body <steps done> <name> <position> <rotation x y z w> <velocity>
    /// <angular velocity>" for every body, each joint break as "break <steps
    /// done> <name> <force>", and "joint probe done" after the last step;
    /// the floats round-trip formatted.
    public class JointProbe : MonoBehaviour
    {
        public static int Step;
        const int Last = 300;
        Rigidbody[] bodies;

        public static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static string R(Vector3 v)
        {
            return R(v.x) + " " + R(v.y) + " " + R(v.z);
        }

        static Rigidbody Body(string name)
        {
            return GameObject.Find(name).GetComponent<Rigidbody>();
        }

        void Start()
        {
            Object[] found = FindObjectsOfType(typeof(Rigidbody));
            bodies = new Rigidbody[found.Length];
            for (int i = 0; i < found.Length; ++i)
            {
                bodies[i] = (Rigidbody)found[i];
                bodies[i].gameObject.AddComponent(typeof(BreakLogger));
            }
        }

        void FixedUpdate()
        {
            if (Step > Last)
                return;
            // The state after the steps done so far.
            if (Step > 0)
                foreach (Rigidbody b in bodies)
                {
                    Quaternion q = b.rotation;
                    Debug.Log("body " + Step + " " + b.name + " " + R(b.position) + " " + R(q.x) + " " + R(q.y) +
                              " " + R(q.z) + " " + R(q.w) + " " + R(b.velocity) + " " + R(b.angularVelocity));
                }
            if (Step == Last)
            {
                Debug.Log("joint probe done");
                ++Step;
                return;
            }
            if (Step == 0)
            {
                Body("PairA").velocity = new Vector3(1, 4, 0);
                Body("PairA").angularVelocity = new Vector3(0, 3, 1);
                Body("PairB").velocity = new Vector3(1, 4, 0) + Vector3.Cross(new Vector3(0, 3, 1),
                    Body("PairB").position - Body("PairA").position);
                Body("PairB").angularVelocity = new Vector3(0, 3, 1);
            }
            // Pushes along and about every axis: the locked ones must hold, the limited ones stop at their
            // limits, the free ones move.
            Body("ConfigLinear").AddForce(new Vector3(3, 0, 2));
            Body("ConfigAngular").AddTorque(Step < 150 ? new Vector3(0.05f, 0.05f, 0.05f)
                                                       : new Vector3(-0.05f, -0.05f, 0.05f));
            Body("ConfigFree").AddTorque(new Vector3(0.05f, 0.05f, 0.05f));
            Vector3 push = new Vector3(2, 1, -3);
            Vector3 twist = new Vector3(0.5f, -0.5f, 0.5f);
            Body("ConfigLocked").AddForce(push);
            Body("ConfigLocked").AddTorque(twist);
            Body("FixedAlike").AddForce(push);
            Body("FixedAlike").AddTorque(twist);
            Body("Character").AddTorque(Step < 150 ? new Vector3(0.5f, 0, 0) : new Vector3(-0.5f, 0, 0));
            ++Step;
        }
    }

    /// Logs its joint's break.
    public class BreakLogger : MonoBehaviour
    {
        void OnJointBreak(float force)
        {
            Debug.Log("break " + JointProbe.Step + " " + name + " " + JointProbe.R(force));
        }
    }
}

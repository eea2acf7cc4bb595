using System.Globalization;
using VeltoEngine;

namespace PhysicsReference
{
    /// One of the scripted pushes of the reference scene: at a fixed step, a
    /// call on a body by name.
    struct Action
    {
        public int step;
        public string body;
        public string call;
        public Vector3 value;
        public Vector3 position;
        public int mode;

        public Action(int step, string body, string call, Vector3 value, Vector3 position, int mode)
        {
            this.step = step;
            this.body = body;
            this.call = call;
            this.value = value;
            this.position = position;
            this.mode = mode;
        }
    }

    /// Puts a contact logger on every body, runs the scene's actions and
    /// prints the pose of every 3D body at the scene's printed steps, then
    /// quits: "pose <step> <name> <x> <y> <z>
    /// <qx> <qy> <qz> <qw>" with the floats round-trippable.
    public class PosePrinter : MonoBehaviour
    {
        static readonly int[] Printed = {0, 1, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500};
        /// The steps done when the step's messages go out: fixed updates run before their step.
        public static int StepsDone;
        int fixedUpdates;
        int nextAction;
        Rigidbody[] bodies;

        void Start()
        {
            Object[] found = FindObjectsOfType(typeof(Rigidbody));
            bodies = new Rigidbody[found.Length];
            for (int i = 0; i < found.Length; ++i)
                bodies[i] = (Rigidbody)found[i];
            System.Array.Sort(bodies, (a, b) => string.CompareOrdinal(a.name, b.name));
            foreach (Rigidbody body in bodies)
                body.gameObject.AddComponent(typeof(ContactLogger));
        }

        Rigidbody Find(string name)
        {
            foreach (Rigidbody body in bodies)
                if (body.name == name)
                    return body;
            return null;
        }

        // A fixed update runs before the step of its fixed step: the n-th sees n - 1 steps done.
        void FixedUpdate()
        {
            int steps = fixedUpdates++;
            StepsDone = fixedUpdates;
            if (System.Array.IndexOf(Printed, steps) >= 0)
            {
                foreach (Rigidbody body in bodies)
                {
                    Vector3 p = body.position;
                    Quaternion q = body.rotation;
                    Debug.Log("pose " + steps + " " + body.name + " " + R(p.x) + " " + R(p.y) + " " + R(p.z) + " " +
                              R(q.x) + " " + R(q.y) + " " + R(q.z) + " " + R(q.w));
                }
            }
            if (steps == Printed[Printed.Length - 1])
            {
                Application.Quit();
                return;
            }
            Action[] all = ReferenceActions.All;
            while (nextAction < all.Length && all[nextAction].step <= steps)
            {
                Apply(all[nextAction]);
                ++nextAction;
            }
        }

        void Apply(Action action)
        {
            Rigidbody body = Find(action.body);
            switch (action.call)
            {
                case "SetVelocity": body.velocity = action.value; break;
                case "SetAngularVelocity": body.angularVelocity = action.value; break;
                case "AddForce": body.AddForce(action.value, (ForceMode)action.mode); break;
                case "AddTorque": body.AddTorque(action.value, (ForceMode)action.mode); break;
                case "AddForceAtPosition":
                    body.AddForceAtPosition(action.value, action.position, (ForceMode)action.mode);
                    break;
                case "MovePosition": body.MovePosition(action.value); break;
            }
        }

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }
    }
}

using System.Globalization;
using VeltoEngine;

namespace PhysicsController
{
    /// One of the planned calls: on the named controller, at every fixed
    /// step from `from` to `to`, Move or SimpleMove with the value, or a
    /// teleport of its Transform to the value.
    struct Planned
    {
        public string controller;
        public string call;
        public int from;
        public int to;
        public Vector3 value;

        public Planned(string controller, string call, int from, int to, Vector3 value)
        {
            this.controller = controller;
            this.call = call;
            this.from = from;
            this.to = to;
            this.value = value;
        }
    }

    /// Drives the scene's controllers on fixed steps by the plan and logs,
    /// after each call, "cc <step> <name> <flags> <x y z> <velocity x y z>
    /// <delta time>", and each hit the controller hears during its move:
    /// "hit <step> <name> <collider> <point> <normal> <move direction>
    /// <move length>", the floats round-trip formatted; "controller probe
    /// done" after the plan's last step.
    public class ControllerProbe : MonoBehaviour
    {
        public static int Step;
        const int Last = 60;

        public static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        public static string R(Vector3 v)
        {
            return R(v.x) + " " + R(v.y) + " " + R(v.z);
        }

        void Start()
        {
            foreach (Object found in FindObjectsOfType(typeof(CharacterController)))
                ((CharacterController)found).gameObject.AddComponent(typeof(HitLogger));
        }

        void FixedUpdate()
        {
            ++Step;
            if (Step > Last)
                return;
            foreach (Planned p in ControllerPlan.All)
            {
                if (Step < p.from || Step > p.to)
                    continue;
                CharacterController controller = GameObject.Find(p.controller).GetComponent<CharacterController>();
                if (p.call == "Move")
                    controller.Move(p.value);
                else if (p.call == "SimpleMove")
                    controller.SimpleMove(p.value);
                else
                    controller.transform.position = p.value;
                Debug.Log("cc " + Step + " " + p.controller + " " + (int)controller.collisionFlags + " " +
                          R(controller.transform.position) + " " + R(controller.velocity) + " " + R(Time.deltaTime));
            }
            if (Step == Last)
                Debug.Log("controller probe done");
        }
    }

    /// Logs the controller's hits.
    public class HitLogger : MonoBehaviour
    {
        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            Debug.Log("hit " + ControllerProbe.Step + " " + name + " " + hit.collider.name + " " +
                      ControllerProbe.R(hit.point) + " " + ControllerProbe.R(hit.normal) + " " +
                      ControllerProbe.R(hit.moveDirection) + " " + ControllerProbe.R(hit.moveLength));
        }
    }
}

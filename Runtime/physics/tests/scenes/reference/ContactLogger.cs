using VeltoEngine;

namespace PhysicsReference
{
    /// Put on every body by the pose printer: logs the collision messages its
    /// body hears, "contact <steps done> <self> <other> <event>", the other
    /// named by its body or, for a static collider, its collider, and the
    /// trigger messages, "trigger <steps done> <self> <trigger> <event>".
    public class ContactLogger : MonoBehaviour
    {
        void Log(Collision collision, string message)
        {
            string other = collision.rigidbody != null ? collision.rigidbody.name : collision.collider.name;
            Debug.Log("contact " + PosePrinter.StepsDone + " " + name + " " + other + " " + message);
        }

        void OnCollisionEnter(Collision collision) { Log(collision, "enter"); }
        void OnCollisionStay(Collision collision) { Log(collision, "stay"); }
        void OnCollisionExit(Collision collision) { Log(collision, "exit"); }

        void LogTrigger(Collider other, string message)
        {
            Debug.Log("trigger " + PosePrinter.StepsDone + " " + name + " " + other.name + " " + message);
        }

        void OnTriggerEnter(Collider other) { LogTrigger(other, "enter"); }
        void OnTriggerStay(Collider other) { LogTrigger(other, "stay"); }
        void OnTriggerExit(Collider other) { LogTrigger(other, "exit"); }
    }
}

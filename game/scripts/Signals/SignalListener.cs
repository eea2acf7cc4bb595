using VeltoEngine;

namespace Signals
{
    /// One registration on a signal: the game object whose scripts receive
    /// the message, the method name delivered, and whether it is removed
    /// after its first delivery.
    public class SignalListener
    {
        public string methodName;
        public GameObject target;
        public bool oneShot;

        public SignalListener(GameObject target, string methodName, bool oneShot)
        {
            this.target = target;
            this.methodName = methodName;
            this.oneShot = oneShot;
        }
    }
}

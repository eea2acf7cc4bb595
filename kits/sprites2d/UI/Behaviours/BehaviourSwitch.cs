using VeltoEngine;

namespace Pix2dSamples
{
    /// Turns one other component off at start-up; SwitchOff and SwitchOn,
    /// reached by message name, turn it off and on again.
    public class BehaviourSwitch : MonoBehaviour
    {
        public Behaviour target;

        void Start()
        {
            if (target == null)
            {
                Debug.LogError("Pix2d: behaviour switch " + name + " has no target");
                enabled = false;
                return;
            }
            target.enabled = false;
        }

        public void SwitchOff()
        {
            if (target != null && target.enabled)
                target.enabled = false;
        }

        public void SwitchOn()
        {
            if (target != null && !target.enabled)
                target.enabled = true;
        }
    }
}

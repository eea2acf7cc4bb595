using Signals;
using VeltoEngine;

namespace Touches
{
    /// The rider's two touch zones: a touch going down on zone A is action A
    /// (boost or spin), on zone B action B (jump, always pressed: the hold
    /// ends by its own timer). Follows its target after the target moved.
    public class TouchZones : MonoBehaviour
    {
        public static readonly Signal ActionB = new Signal(typeof(bool));
        public static readonly Signal ActionA = new Signal();

        public Component followTarget;
        public Collider2D zoneB;
        public Collider2D zoneA;

        void Start()
        {
            TouchInput.BeganOnObject.AddListener(gameObject, nameof(OnTouched));
        }

        public void OnTouched(int instanceId)
        {
            if (zoneA != null && instanceId == zoneA.gameObject.GetInstanceID())
                ActionA.Send();
            else if (zoneB != null && instanceId == zoneB.gameObject.GetInstanceID())
                ActionB.Send(true);
        }

        void LateUpdate()
        {
            if (followTarget != null)
                transform.position = followTarget.transform.position;
        }
    }
}

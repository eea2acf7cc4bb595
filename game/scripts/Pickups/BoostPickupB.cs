using Signals;
using VeltoEngine;

namespace Pickups
{
    /// Placeholder, filled by The game IV (the boost pickups): only the
    /// signal sent when the rider picks it up.
    public class BoostPickupB : MonoBehaviour
    {
        public static readonly Signal Picked = new Signal();
    }
}

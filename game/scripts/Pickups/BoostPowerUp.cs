using Signals;
using VeltoEngine;

namespace Pickups
{
    /// Placeholder, filled by The game IV (the boost power-up): only the
    /// signals that frame its unlimited boost.
    public class BoostPowerUp : MonoBehaviour
    {
        public static readonly Signal Started = new Signal();
        public static readonly Signal Ended = new Signal();
    }
}

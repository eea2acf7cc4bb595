using Signals;
using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game V (the run results screen): only the
    /// signal sent when a finished run's time is a new best.
    public class RunResults : MonoBehaviour
    {
        public static readonly Signal NewBest = new Signal();
    }
}

using Signals;
using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game III (the touch relay): only its signal,
    /// sent when the player touches it.
    public class TouchRelay : MonoBehaviour
    {
        public readonly Signal touched = new Signal();
    }
}

using Signals;
using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game III (the touch-button base): only its
    /// two signals, pressed then released, made by the constructor.
    public class TouchTarget : MonoBehaviour
    {
        public readonly Signal Pressed;
        public readonly Signal Released;

        public TouchTarget()
        {
            Pressed = new Signal();
            Released = new Signal();
        }
    }
}

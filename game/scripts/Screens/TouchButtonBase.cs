using Signals;
using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game III (the touch-button base): its two
    /// signals, pressed then clicked, never raised yet.
    public class TouchButtonBase : MonoBehaviour
    {
        public Signal pressed;
        public Signal clicked;

        public TouchButtonBase()
        {
            pressed = new Signal();
            clicked = new Signal();
        }
    }
}

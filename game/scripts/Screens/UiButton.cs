using Signals;
using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game III (the pressable button): its
    /// pressed signal, never raised yet.
    public class UiButton : MonoBehaviour
    {
        public Signal pressed = new Signal();
        public bool isEnabled = true;

        public void SetEnabled(bool on)
        {
            isEnabled = on;
        }
    }
}

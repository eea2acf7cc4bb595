using Signals;
using VeltoEngine;

namespace Hud
{
    /// Placeholder of the prize overlay (this issue builds it once the
    /// sprite kit's text mesh has landed): only its shown and hidden signals.
    public class PrizeOverlay : MonoBehaviour
    {
        public static readonly Signal Shown = new Signal();
        public static readonly Signal Hidden = new Signal();
    }
}

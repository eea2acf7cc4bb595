using Signals;
using VeltoEngine;

namespace Hud
{
    /// Placeholder of the prize overlay (this issue builds it once the
    /// sprite kit's text mesh has landed): its shown and hidden signals and
    /// the call that announces a prize, doing nothing yet.
    public class PrizeOverlay : MonoBehaviour
    {
        public static readonly Signal Shown = new Signal();
        public static readonly Signal Hidden = new Signal();

        public void Show(Enums.PrizeKind kind)
        {
        }
    }
}

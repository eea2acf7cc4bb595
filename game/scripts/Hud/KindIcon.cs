using Enums;
using Signals;
using VeltoEngine;

namespace Hud
{
    /// Placeholder, filled by The game V (the HUD's prize icon): the calls and
    /// the signal the prize handler uses, doing nothing yet.
    public class KindIcon : MonoBehaviour
    {
        public readonly Signal pressed = new Signal();

        public void Show(PrizeKind kind) { }
        public void SetFill(float percent) { }
    }
}

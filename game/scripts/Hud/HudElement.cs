using VeltoEngine;

namespace Hud
{
    /// Placeholder, filled by The game V (the HUD element): the show call, doing nothing yet.
    public class HudElement : MonoBehaviour
    {
        public void Show(bool shown) { }
    }
}

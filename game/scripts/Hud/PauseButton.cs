using Signals;
using VeltoEngine;

namespace Hud
{
    /// Placeholder, filled by The game IV (the pause button): only the
    /// signal sent with true when the game has just been paused, false on resume.
    public class PauseButton : MonoBehaviour
    {
        public static readonly Signal PauseChanged = new Signal(typeof(bool));
    }
}

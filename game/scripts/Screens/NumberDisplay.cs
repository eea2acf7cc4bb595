using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game III (the number display): shows
    /// nothing yet.
    public class NumberDisplay : MonoBehaviour
    {
        public void Show(int value)
        {
        }
    }
}

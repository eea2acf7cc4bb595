using System.Collections;

namespace Screens
{
    /// Placeholder, filled by The game III (the coroutine host): runs
    /// nothing yet.
    public static class CoroutineHost
    {
        public static void Run(IEnumerator routine)
        {
        }
    }
}

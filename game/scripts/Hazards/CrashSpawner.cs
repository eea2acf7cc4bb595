using VeltoEngine;

namespace Hazards
{
    /// Placeholder, filled by The game IV (the crash spawner): the call the
    /// rider makes on a death, doing nothing yet.
    public class CrashSpawner : MonoBehaviour
    {
        public void Spawn()
        {
        }
    }
}

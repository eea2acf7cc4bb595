using Signals;
using VeltoEngine;

namespace Levels
{
    /// Placeholder, filled by The game IV (the level builder): only the
    /// signal sent once a level's pieces are built.
    public class LevelBuilder : MonoBehaviour
    {
        public static readonly Signal LevelBuilt = new Signal();
    }
}

using VeltoEngine;

namespace Samples
{
    /// Reloads the current level at once by its index, past the scene
    /// loader's sequence.
    public class LevelReloader : MonoBehaviour
    {
        public void Reload() { Application.LoadLevel(Application.loadedLevel); }
    }
}

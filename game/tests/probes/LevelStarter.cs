using VeltoEngine;

namespace GameProbes
{
    /// An empty first scene's only work: loading the same first level the
    /// bootstrap loads, as the bootstrap loads it (the bootstrap benchmark's
    /// baseline).
    public class LevelStarter : MonoBehaviour
    {
        void Start()
        {
            Application.LoadLevelAsync(Names.Bootstrap.FirstLevel);
        }
    }
}

using Levels;
using VeltoEngine;

namespace Misc
{
    /// Sets game time going, spawns a prefab and announces a built level.
    public class TimeScaleReset : MonoBehaviour
    {
        public Object prefab;

        void Start()
        {
            Activate();
        }

        public void Activate()
        {
            Time.timeScale = 1f;
            if (prefab != null)
                Instantiate(prefab);
            LevelBuilder.LevelBuilt.Send();
        }
    }
}

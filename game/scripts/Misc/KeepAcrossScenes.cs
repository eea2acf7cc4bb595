using VeltoEngine;

namespace Misc
{
    /// Keeps its object when another scene loads.
    public class KeepAcrossScenes : MonoBehaviour
    {
        void Awake()
        {
            DontDestroyOnLoad(gameObject);
        }
    }
}

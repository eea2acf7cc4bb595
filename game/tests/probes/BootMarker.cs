using VeltoEngine;

namespace GameProbes
{
    /// Counts the wakes of the start-up prefab's object (the scene's own and
    /// every copy).
    public class BootMarker : MonoBehaviour
    {
        public static int Wakes;

        void Awake()
        {
            Wakes++;
        }
    }

}

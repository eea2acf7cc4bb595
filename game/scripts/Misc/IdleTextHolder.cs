using VeltoEngine;

namespace Misc
{
    /// Holds a text nothing reads.
    public class IdleTextHolder : MonoBehaviour
    {
        public string text = "idle";

        void Start() { }
        void Update() { }
    }
}

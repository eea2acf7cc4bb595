using VeltoEngine;

namespace Misc
{
    /// A component that does nothing.
    public class IdleBehaviour : MonoBehaviour
    {
        void Start() { }
        void Update() { }
    }
}

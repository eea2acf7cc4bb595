using VeltoEngine;

namespace Misc
{
    /// Marks a place in a scene; does nothing.
    public class Marker : MonoBehaviour
    {
        void Start() { }
        void Update() { }
    }
}

using VeltoEngine;

namespace RestKit
{
    /// Runs coroutines for static code on the kit's persistent root object,
    /// so they outlive the objects that started them.
    public class CoroutineHost : MonoBehaviour
    {
    }
}

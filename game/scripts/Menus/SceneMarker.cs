using VeltoEngine;

namespace Menus
{
    /// Marks a scene's object; it does nothing.
    public class SceneMarker : MonoBehaviour
    {
    }
}

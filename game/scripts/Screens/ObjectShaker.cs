using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game III (the object shaker): a component
    /// the boost meter adds and keeps without driving it.
    public class ObjectShaker : MonoBehaviour
    {
    }
}

using VeltoEngine;

namespace Course
{
    /// The behaviour a collectible of its kind carries: a marker that the
    /// item's listeners (the coin counter, the pickups) look for.
    public class GemItem : MonoBehaviour
    {
    }
}

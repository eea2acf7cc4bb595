using Enums;
using VeltoEngine;

namespace Menus
{
    /// One card of the world carousel's strip.
    public class WorldCard : MonoBehaviour
    {
        public World World;
    }
}

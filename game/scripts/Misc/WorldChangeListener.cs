using Enums;
using Menus;
using VeltoEngine;

namespace Misc
{
    /// Hears the carousel's world changes and does nothing with them yet.
    public class WorldChangeListener : MonoBehaviour
    {
        public GameObject first;
        public GameObject second;
        public GameObject third;

        void Start()
        {
            WorldCarousel.WorldChanged.AddListener(gameObject, nameof(OnWorldChanged));
        }

        public void OnWorldChanged(World world)
        {
        }
    }
}

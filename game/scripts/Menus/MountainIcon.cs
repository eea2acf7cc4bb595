using Enums;
using VeltoEngine;

namespace Menus
{
    /// The picture of a mountain.
    public class MountainIcon : MonoBehaviour
    {
        public Pix2dBaseSprite sprite;

        void Awake()
        {
            sprite = GetComponent<Pix2dBaseSprite>();
        }

        /// A value that is not a mountain names no picture: the sprite kit
        /// reports it and keeps the sprite.
        public void SetMountain(Mountain mountain)
        {
            sprite.SetSprite(IconName((int)mountain));
        }

        public static string IconName(int mountain)
        {
            int tens = mountain / 10, units = mountain % 10;
            bool known = mountain >= 11 && mountain <= 44 && units >= 1 && (tens == 1 ? units <= 5 : units <= 4);
            return known ? Literals.IconPrefix + mountain : "";
        }
    }
}

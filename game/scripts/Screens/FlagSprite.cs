using Enums;
using VeltoEngine;

namespace Screens
{
    /// Shows a country's flag: the sprite named after the flag's member.
    public class FlagSprite : MonoBehaviour
    {
        public Pix2dBaseSprite sprite;

        public void Show(PlayerFlag country) { sprite.SetSprite(country.ToString()); }
    }
}

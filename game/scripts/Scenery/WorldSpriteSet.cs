using System.Globalization;
using Enums;
using Levels;
using VeltoEngine;

namespace Scenery
{
    /// Every sprite below it that names a world switched to the current
    /// world's picture of the same name; pictures the worlds share keep
    /// theirs.
    public class WorldSpriteSet : MonoBehaviour
    {
        static readonly string[] WorldPrefixes = { "valley", "glacier", "desert", "volcano" };

        void Start()
        {
            string world = ((World)LevelOrder.CurrentWorld).ToString().ToLower(CultureInfo.InvariantCulture);
            foreach (Pix2dBaseSprite sprite in GetComponentsInChildren<Pix2dBaseSprite>())
            {
                if (sprite.CurrentSprite == null)
                    continue;
                string name = sprite.CurrentSprite.name;
                foreach (string prefix in WorldPrefixes)
                {
                    if (name.StartsWith(prefix, System.StringComparison.Ordinal))
                    {
                        sprite.SetSprite(world + name.Substring(prefix.Length));
                        break;
                    }
                }
            }
        }
    }
}

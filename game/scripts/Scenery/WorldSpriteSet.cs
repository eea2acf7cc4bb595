using System.Globalization;
using Enums;
using Levels;
using VeltoEngine;

namespace Scenery
{
    /// Every sprite below it switched to the current world's picture of the
    /// same name.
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
                string bare = sprite.CurrentSprite.name;
                foreach (string prefix in WorldPrefixes)
                    bare = bare.Replace(prefix, "");
                sprite.SetSprite(world + bare);
            }
        }
    }
}

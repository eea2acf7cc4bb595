using System.Globalization;
using Enums;
using Levels;
using VeltoEngine;

namespace Scenery
{
    /// Every sprite below it that names a world switched to the current
    /// world's picture of the same name; pictures the worlds share keep
    /// theirs. With a palette, the material of `paletteSprite` takes the
    /// current world's colours: the shared pictures are drawn in them.
    public class WorldSpriteSet : MonoBehaviour
    {
        static readonly string[] WorldPrefixes = { "valley", "glacier", "desert", "volcano" };
        const string NoPaletteLog =
            "WorldSpriteSet: {0} holds {1} colours, not {2} for each of {3} worlds; the palette stays";

        /// The material's colour properties, and their colours world by world in the worlds' order.
        public string[] paletteNames;
        public Color[] palette;
        public Pix2dBaseSprite paletteSprite;

        void Start()
        {
            int number = LevelOrder.CurrentWorld;
            string world = ((World)number).ToString().ToLower(CultureInfo.InvariantCulture);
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
            if (paletteSprite != null && paletteNames != null && paletteNames.Length > 0)
                Colour(number);
        }

        void Colour(int world)
        {
            int count = paletteNames.Length;
            if (palette == null || palette.Length != count * WorldPrefixes.Length || world < 0 ||
                world >= WorldPrefixes.Length)
            {
                Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, NoPaletteLog, name,
                                               palette == null ? 0 : palette.Length, count, WorldPrefixes.Length));
                return;
            }
            Material material = paletteSprite.GetComponent<Renderer>().sharedMaterial;
            for (int i = 0; i < count; i++)
                material.SetColor(paletteNames[i], palette[world * count + i]);
        }
    }
}

using System.Globalization;
using Enums;
using Levels;
using VeltoEngine;

namespace Scenery
{
    /// A sprite in the current world's look.
    public class WorldSprite : MonoBehaviour
    {
        const string FirstWorldSuffix = "-sky";
        const string OtherWorldSuffix = "-sky-dark";

        public Pix2dBaseSprite sprite;

        void Start()
        {
            sprite = GetComponent<Pix2dBaseSprite>();
            string world = ((World)LevelOrder.CurrentWorld).ToString().ToLower(CultureInfo.InvariantCulture);
            sprite.SetSprite(world + (LevelOrder.CurrentWorld == 0 ? FirstWorldSuffix : OtherWorldSuffix));
        }
    }
}

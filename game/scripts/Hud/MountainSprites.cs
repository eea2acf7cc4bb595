using Enums;
using Levels;
using VeltoEngine;

namespace Hud
{
    /// Child sprites switched to the current mountain's picture, or the
    /// next mountain's when asked and there is one.
    public class MountainSprites : MonoBehaviour
    {
        public Pix2dSprite[] sprites;
        public bool showNext;

        void Start()
        {
            sprites = GetComponentsInChildren<Pix2dSprite>();
            int mountain = LevelOrder.CurrentMountain;
            if (showNext && mountain != (int)Mountain.Mountain44)
                mountain = LevelOrder.NextMountain();
            Show(mountain);
        }

        public static string PictureOf(int mountain)
        {
            int[] order = { 11, 12, 13, 14, 15, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44 };
            int at = System.Array.IndexOf(order, mountain);
            return at < 0 ? string.Empty : Literals.MountainPictures[at];
        }

        /// A mountain without a picture (the tutorial, and the tutorial's
        /// next) leaves the sprites as they are: the toolkit reports a
        /// lookup of no name as an error.
        public void Show(int mountain)
        {
            string picture = PictureOf(mountain);
            if (picture.Length == 0)
                return;
            foreach (Pix2dSprite sprite in sprites)
                if (sprite.FindSpriteId(picture) >= 0)
                    sprite.SetSprite(picture);
        }
    }
}

namespace Scenery
{
    /// One tile of a scrolling strip and its width.
    public class StripTile
    {
        public Pix2dBaseSprite sprite;
        public float width;

        public StripTile(Pix2dBaseSprite sprite, float width)
        {
            this.sprite = sprite;
            this.width = width;
        }
    }
}

namespace Sinew
{
    /// A named image packed on a page; u, v is its top left, u2, v2 its
    /// bottom right, as fractions of the page.
    public class AtlasRegion
    {
        public AtlasPage page;
        public string name;
        public int[] splits, pads;
        public int x, y, width, height;
        public float u, v, u2, v2;
        public float offsetX, offsetY;
        public int originalWidth, originalHeight;
        public int index;
        public bool rotate;
    }
}

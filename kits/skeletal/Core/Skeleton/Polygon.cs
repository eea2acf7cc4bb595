namespace Sinew
{
    /// A world polygon: x, y pairs, of which count floats are in use.
    public class Polygon
    {
        public float[] vertices = new float[16];
        public int count;
    }
}

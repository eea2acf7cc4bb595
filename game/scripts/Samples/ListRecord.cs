using VeltoEngine;

namespace Samples
{
    /// One generated entry of the recycled sample list.
    public class ListRecord
    {
        public string name = string.Empty;
        public int valueA = 10;
        public int valueB = 200;
        public Color colour = Color.white;
    }
}

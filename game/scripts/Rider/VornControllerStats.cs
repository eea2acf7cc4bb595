namespace Rider
{
    public partial class VornController
    {
        /// A run's statistics, copied whole when reported. They add up over
        /// every restart of the same level: only Start zeroes them.
        public struct Stats
        {
            public int crashes;
            public int boosts;
            public int flips;
            public int jumps;
            public float longestAirTime;
        }
    }
}

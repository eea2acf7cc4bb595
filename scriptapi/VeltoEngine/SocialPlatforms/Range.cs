using System;

namespace VeltoEngine.SocialPlatforms
{
    /// A slice of a leaderboard: from is the first place (1 is the top), count the number of places.
    public struct Range
    {
        public int from;
        public int count;

        public Range(int fromValue, int valueCount)
        {
            from = fromValue;
            count = valueCount;
        }
    }
}

using System;
using System.Collections.Generic;
using Enums;

namespace Levels
{
    /// The mountain being played, its world, the order mountains follow
    /// each other in (the Mountain values in order), and the best
    /// leaderboard rank seen per mountain since the last reset.
    public static class LevelOrder
    {
        public static int CurrentMountain;
        public static int CurrentWorld;
        public static readonly Dictionary<int, int> BestRanks = new Dictionary<int, int>();

        static readonly Mountain[] s_Order = Ordered();

        static Mountain[] Ordered()
        {
            Mountain[] values = (Mountain[])Enum.GetValues(typeof(Mountain));
            Array.Sort(values);
            return values;
        }

        public static void SetCurrent(int mountain)
        {
            CurrentMountain = mountain;
            int first = mountain;
            while (first > 9)
                first /= 10;
            CurrentWorld = first - 1;
        }

        public static void ResetToFirst()
        {
            SetCurrent((int)Mountain.Mountain11);
            BestRanks.Clear();
        }

        public static int GetCurrentMountain() { return CurrentMountain; }
        public static int GetCurrentWorld() { return CurrentWorld; }

        /// The next mountain; the current one when it is the last or not in the order.
        public static int NextMountain()
        {
            for (int i = 0; i < s_Order.Length; i++)
                if ((int)s_Order[i] == CurrentMountain)
                    return i + 1 < s_Order.Length ? (int)s_Order[i + 1] : CurrentMountain;
            return CurrentMountain;
        }

        /// The mountain before the given one; itself for the first and for a value not in the order.
        public static int PreviousMountain(int mountain)
        {
            for (int i = s_Order.Length - 1; i >= 1; i--)
                if ((int)s_Order[i] == mountain)
                    return (int)s_Order[i - 1];
            return mountain;
        }

        public static int GetBestRank(int mountain)
        {
            int rank;
            return BestRanks.TryGetValue(mountain, out rank) ? rank : -1;
        }

        public static void RecordBestRank(int mountain, int rank)
        {
            int stored;
            if (!BestRanks.TryGetValue(mountain, out stored) || rank < stored)
                BestRanks[mountain] = rank;
        }
    }
}

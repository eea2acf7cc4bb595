using Enums;

namespace Worlds
{
    /// The name a player reads for a mountain (names.json's
    /// MountainTitles), never the enumeration's member name.
    public static class MountainTitles
    {
        public static string Of(Mountain mountain)
        {
            switch (mountain)
            {
                case Mountain.Mountain11: return Names.MountainTitles.Mountain11;
                case Mountain.Mountain12: return Names.MountainTitles.Mountain12;
                case Mountain.Mountain13: return Names.MountainTitles.Mountain13;
                case Mountain.Mountain14: return Names.MountainTitles.Mountain14;
                case Mountain.Mountain15: return Names.MountainTitles.Mountain15;
                case Mountain.Mountain21: return Names.MountainTitles.Mountain21;
                case Mountain.Mountain22: return Names.MountainTitles.Mountain22;
                case Mountain.Mountain23: return Names.MountainTitles.Mountain23;
                case Mountain.Mountain24: return Names.MountainTitles.Mountain24;
                case Mountain.Mountain31: return Names.MountainTitles.Mountain31;
                case Mountain.Mountain32: return Names.MountainTitles.Mountain32;
                case Mountain.Mountain33: return Names.MountainTitles.Mountain33;
                case Mountain.Mountain34: return Names.MountainTitles.Mountain34;
                case Mountain.Mountain41: return Names.MountainTitles.Mountain41;
                case Mountain.Mountain42: return Names.MountainTitles.Mountain42;
                case Mountain.Mountain43: return Names.MountainTitles.Mountain43;
                case Mountain.Mountain44: return Names.MountainTitles.Mountain44;
            }
            // A number off the table (none ships) still shows something a player can read.
            return ((int)mountain).ToString();
        }
    }
}

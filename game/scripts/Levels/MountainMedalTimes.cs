using Enums;

namespace Levels
{
    /// Medal times in seconds per mountain; the easier medal has the longer time.
    public static class MountainMedalTimes
    {
        /// 0 for a pair outside the table.
        public static float Get(Mountain mountain, Medal medal)
        {
            int column = (int)medal - 1;
            if (column < 0 || column > 2)
                return 0f;
            switch ((int)mountain)
            {
                case 11: return Pick(column, 230f, 180f, 120f);
                case 12: return Pick(column, 187f, 133f, 90f);
                case 13: return Pick(column, 285f, 223f, 175f);
                case 14: return Pick(column, 200f, 155f, 100f);
                case 15: return Pick(column, 330f, 280f, 200f);
                case 21: return Pick(column, 187f, 133f, 90f);
                case 22: return Pick(column, 214f, 165f, 110f);
                case 23: return Pick(column, 285f, 223f, 175f);
                case 24: return Pick(column, 200f, 155f, 100f);
                default: return 0f;
            }
        }

        static float Pick(int column, float first, float second, float third)
        {
            return column == 0 ? first : column == 1 ? second : third;
        }
    }
}

using Util;

namespace Hud
{
    /// The live timer's text, in the one time format of every time the game
    /// shows ("1:15.50", `Helpers.TimeToText`).
    public static class TimeText
    {
        /// The live text's characters for runs under ten minutes, written in
        /// place, so that a step's new text costs the one string and nothing
        /// more (the timer shows one a fixed step).
        static readonly char[] s_Live = new char[7];

        public static string Live(float seconds)
        {
            int minutes, secs, hundredths;
            Helpers.SplitTime(seconds, out minutes, out secs, out hundredths);
            if (minutes < 0 || minutes > 9)
                return Helpers.TimeToText(seconds);
            s_Live[0] = (char)('0' + minutes);
            s_Live[1] = ':';
            TwoDigits(secs, 2);
            s_Live[4] = '.';
            TwoDigits(hundredths, 5);
            return new string(s_Live);
        }

        static void TwoDigits(int value, int at)
        {
            s_Live[at] = (char)('0' + value / 10);
            s_Live[at + 1] = (char)('0' + value % 10);
        }
    }
}

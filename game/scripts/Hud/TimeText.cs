using System.Globalization;
using Util;

namespace Hud
{
    /// Minutes, seconds and hundredths of a time, as the timer and the
    /// final-time label show them.
    public static class TimeText
    {
        const string kNumberFormat = "00";
        const string kSeparator = ":";
        const string kFinalFormat = "{0:00}:{1:00}:{2:00}";

        /// The live text's characters, written in place, so that a step's new
        /// text costs the one string and nothing more (the timer shows one a
        /// fixed step).
        static readonly char[] s_Live = new char[8];

        public static string Live(float seconds)
        {
            int minutes, secs, hundredths;
            Helpers.SplitTime(seconds, out minutes, out secs, out hundredths);
            if (minutes >= 0 && minutes < 100 && secs >= 0 && secs < 100 && hundredths >= 0 && hundredths < 100)
            {
                TwoDigits(minutes, 0);
                s_Live[2] = kSeparator[0];
                TwoDigits(secs, 3);
                s_Live[5] = kSeparator[0];
                TwoDigits(hundredths, 6);
                return new string(s_Live);
            }
            CultureInfo invariant = CultureInfo.InvariantCulture;
            return minutes.ToString(kNumberFormat, invariant) + kSeparator + secs.ToString(kNumberFormat, invariant) +
                   kSeparator + hundredths.ToString(kNumberFormat, invariant);
        }

        static void TwoDigits(int value, int at)
        {
            s_Live[at] = (char)('0' + value / 10);
            s_Live[at + 1] = (char)('0' + value % 10);
        }

        public static string Final(float seconds)
        {
            int minutes, secs, hundredths;
            Helpers.SplitTime(seconds, out minutes, out secs, out hundredths);
            return string.Format(CultureInfo.InvariantCulture, kFinalFormat, minutes, secs, hundredths);
        }
    }
}

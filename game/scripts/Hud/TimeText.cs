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

        public static string Live(float seconds)
        {
            int minutes, secs, hundredths;
            Helpers.SplitTime(seconds, out minutes, out secs, out hundredths);
            CultureInfo invariant = CultureInfo.InvariantCulture;
            return minutes.ToString(kNumberFormat, invariant) + kSeparator + secs.ToString(kNumberFormat, invariant) +
                   kSeparator + hundredths.ToString(kNumberFormat, invariant);
        }

        public static string Final(float seconds)
        {
            int minutes, secs, hundredths;
            Helpers.SplitTime(seconds, out minutes, out secs, out hundredths);
            return string.Format(CultureInfo.InvariantCulture, kFinalFormat, minutes, secs, hundredths);
        }
    }
}

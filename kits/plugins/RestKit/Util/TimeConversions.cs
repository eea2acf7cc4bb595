using System;

namespace RestKit
{
    /// Date-times as whole seconds since 1970-01-01 00:00:00 UTC.
    public static class TimeConversions
    {
        static readonly DateTime s_Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);

        /// Rounded to the nearest second, ties to even. A local time is
        /// converted to UTC first; a time of unspecified kind counts as UTC.
        public static long ToUnixSeconds(DateTime time)
        {
            if (time.Kind == DateTimeKind.Local)
                time = time.ToUniversalTime();
            return checked((long)Math.Round((time.Ticks - s_Epoch.Ticks) / (double)TimeSpan.TicksPerSecond,
                                            MidpointRounding.ToEven));
        }

        public static DateTime FromUnixSeconds(long seconds)
        {
            return s_Epoch.AddSeconds((double)seconds);
        }
    }
}

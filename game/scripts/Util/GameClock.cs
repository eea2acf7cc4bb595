using System;
using System.Globalization;
using VeltoEngine;

namespace Util
{
    /// The dates the game saves and the pacing of its worker jobs. The
    /// player on the virtual clock says so in VELTO_CLOCK ("virtual"); a
    /// run that gives VELTO_START_DATE (an ISO 8601 UTC date and time, e.g.
    /// "2015-06-01T12:00:00Z") starts its dates there and advances them by
    /// the player's clock, so a headless run saves the same dates every time.
    /// Without it the dates are the system's.
    public static class GameClock
    {
        public const string ClockVariable = "VELTO_CLOCK";
        public const string StartDateVariable = "VELTO_START_DATE";

        static bool s_Read;
        static bool s_Virtual;
        static bool s_HasStart;
        static DateTime s_Start;

        /// Whether the player runs on the virtual clock (each refresh 1/60 s, nothing waits on the wall clock).
        public static bool IsVirtual
        {
            get
            {
                Read();
                return s_Virtual;
            }
        }

        public static DateTime UtcNow
        {
            get
            {
                Read();
                if (!s_HasStart)
                    return DateTime.UtcNow;
                return s_Start.AddTicks((long)(Time.realtimeSinceStartup * (double)TimeSpan.TicksPerSecond));
            }
        }

        static void Read()
        {
            if (s_Read)
                return;
            s_Read = true;
            s_Virtual = GameSettings.Get(ClockVariable) == "virtual";
            string start = GameSettings.Get(StartDateVariable);
            if (start == null)
                return;
            DateTime parsed;
            if (DateTime.TryParse(start, CultureInfo.InvariantCulture,
                                  DateTimeStyles.AdjustToUniversal | DateTimeStyles.AssumeUniversal, out parsed))
            {
                s_Start = DateTime.SpecifyKind(parsed, DateTimeKind.Utc);
                s_HasStart = true;
            }
            else
                Debug.LogWarning(Literals.BadStartDate + start);
        }
    }
}

using System;

namespace VeltoEngine
{
    /// The clock of the sliders' and scrollbars' repeat timing: the time at
    /// start-up advanced by the player's clock, so that a headless run on the
    /// virtual clock repeats to the same frames. Only its differences count,
    /// so it starts from universal time: the local time would load the time
    /// zone tables into every player that draws a GUI.
    internal class SystemClock
    {
        static readonly DateTime s_Start = DateTime.UtcNow;

        public static DateTime now
        {
            get { return s_Start.AddTicks((long)(Time.realtimeSinceStartup * (double)TimeSpan.TicksPerSecond)); }
        }
    }
}

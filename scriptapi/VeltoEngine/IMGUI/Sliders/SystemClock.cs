using System;

namespace VeltoEngine
{
    /// The clock of the sliders' and scrollbars' repeat timing: the local
    /// time at start-up advanced by the player's clock, so that a headless
    /// run on the virtual clock repeats to the same frames.
    internal class SystemClock
    {
        static readonly DateTime s_Start = DateTime.Now;

        public static DateTime now
        {
            get { return s_Start.AddTicks((long)(Time.realtimeSinceStartup * (double)TimeSpan.TicksPerSecond)); }
        }
    }
}

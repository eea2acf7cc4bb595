using System;
using System.Collections.Generic;
using System.Globalization;

namespace Analytics
{
    /// One hit whose post failed, with the time it was first stored.
    public class PendingHit
    {
        /// The whole hit text as it was posted.
        public string Payload;
        /// When it was stored: UTC ticks, which neither time zones nor daylight saving move.
        public long Ticks;

        /// Milliseconds since it was stored, halves to even; a clock set back gives 0,
        /// as the protocol takes no negative queue time.
        public string QueueTimeText()
        {
            double milliseconds = Math.Round(new TimeSpan(Util.GameClock.UtcNow.Ticks - Ticks).TotalMilliseconds,
                                             MidpointRounding.ToEven);
            if (milliseconds < 0)
                milliseconds = 0;
            return ((long)milliseconds).ToString(CultureInfo.InvariantCulture);
        }

        public List<object> ToList()
        {
            return new List<object> { Payload, Ticks.ToString(CultureInfo.InvariantCulture) };
        }
    }
}

using System;

namespace VeltoEngine.SocialPlatforms.GameCenter
{
    // The records the engine fills for Game Center answers; the engine writes
    // their fields by name.

    static class GcDates
    {
        static readonly DateTime s_Epoch = new DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind.Utc);

        public static DateTime FromSeconds(int seconds)
        {
            return s_Epoch.AddSeconds(seconds);
        }
    }
}

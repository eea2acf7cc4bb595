using System.Collections.Generic;

namespace RestKit
{
    /// The probe's stand-in for the engine's log: lines are kept so each
    /// check can see what the kit logged.
    static class KitLog
    {
        public static readonly List<string> lines = new List<string>();

        public static void Write(string text)
        {
            lines.Add(text);
        }

        public static void Error(string text)
        {
            lines.Add("error: " + text);
        }
    }
}

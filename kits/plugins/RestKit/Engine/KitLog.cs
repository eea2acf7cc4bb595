using VeltoEngine;

namespace RestKit
{
    /// Where the kit's log lines go: the engine's log.
    static class KitLog
    {
        public static void Write(string text)
        {
            Debug.Log(text);
        }

        public static void Error(string text)
        {
            Debug.LogError(text);
        }
    }
}

namespace VeltoEngine
{
    /// The kinds of log messages.
    public enum LogType
    {
        Error = 0,
        Assert = 1,
        Warning = 2,
        Log = 3,
        Exception = 4,
    }

    /// The running application.
    public sealed class Application
    {
        public delegate void LogCallback(string condition, string stackTrace, LogType type);

        static LogCallback s_LogCallbackHandler;
        static LogCallback s_LogCallbackHandlerThreaded;

        public static void RegisterLogCallback(LogCallback handler)
        {
            s_LogCallbackHandler = handler;
        }

        public static void RegisterLogCallbackThreaded(LogCallback handler)
        {
            s_LogCallbackHandlerThreaded = handler;
        }

        /// The engine hands every log entry to the registered handlers.
        static void CallLogCallback(string logString, string stackTrace, LogType type, bool invokedOnMainThread)
        {
            if (invokedOnMainThread && s_LogCallbackHandler != null)
                s_LogCallbackHandler(logString, stackTrace, type);
            if (s_LogCallbackHandlerThreaded != null)
                s_LogCallbackHandlerThreaded(logString, stackTrace, type);
        }
    }
}

using System;

namespace VeltoEngine
{
    /// Reports exceptions no script caught (those of threads scripts start),
    /// in the engine's trace form.
    internal sealed class UnhandledExceptionHandler
    {
        static bool s_Registered;

        /// The engine calls it once the engine module is loaded.
        static void RegisterUECatcher()
        {
            if (s_Registered)
                return;
            s_Registered = true;
            AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
        }

        static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            var exception = args.ExceptionObject as Exception;
            if (exception == null)
                return;
            string message;
            string stackTrace;
            StackTraceUtility.ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            Console.Error.WriteLine("Unhandled Exception: " + message + "\n" +
                                    StackTraceUtility.PostprocessStacktrace(stackTrace, true));
        }
    }
}

using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Writes an exception nothing caught to the log, one error line for it
    /// and one for each of its inner exceptions, then ends the process at
    /// once when it reached the main thread. The engine installs it.
    internal sealed class UnhandledExceptionHandler
    {
        const string kTitle = "Unhandled Exception: ";
        const string kInnerTitle = "Inner Exception: ";

        static bool s_Registered;

        /// The engine calls it once the engine module is loaded.
        static void RegisterUECatcher()
        {
            // One handler however often the engine loads the module into this domain.
            if (s_Registered)
                return;
            s_Registered = true;
            AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
        }

        static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            Exception exception = args.ExceptionObject as Exception;
            if (exception != null)
                PrintException(kTitle, exception);
            NativeUnhandledExceptionHandler();
        }

        static void PrintException(string title, Exception e)
        {
            Debug.LogError(title + e.ToString());
            if (e.InnerException != null)
                PrintException(kInnerTitle, e.InnerException);
        }

        /// Ends the process at once on the main thread; nothing elsewhere.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void NativeUnhandledExceptionHandler();
    }
}

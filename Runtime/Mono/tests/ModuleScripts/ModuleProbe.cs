using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Threading;
using VeltoEngine;

namespace VeltoTests
{
    public class Listener
    {
        public static List<string> s_Calls = new List<string>();

        public void First(int number, string text) { s_Calls.Add("first " + number + text); }
        public void Fails(int number, string text) { throw new InvalidOperationException("the listener failed"); }
        public void Last(int number, string text) { s_Calls.Add("last " + number + text); }
    }

    /// The engine module's console writer, weak listeners, light-probe
    /// groups and handler of exceptions nothing caught.
    public static class ModuleProbe
    {
        public static string ConsoleWrites()
        {
            Console.Write("first");
            Console.Write('+');
            Console.WriteLine("second");
            Console.Write((string)null);
            Console.Write(12);
            VeltoLogWriter.WriteStringToVeltoLog(null);
            VeltoLogWriter.WriteStringToVeltoLog("no line end é");
            return Console.Out.Encoding.WebName;
        }

        public static string InvokeCallbacks()
        {
            Listener.s_Calls.Clear();
            MethodInfo invoke = typeof(WWW).Assembly.GetType("VeltoEngine.WeakListenerBindings").GetMethod("InvokeCallbacks");
            RuntimeMethodHandle[] methods = {
                typeof(Listener).GetMethod("First").MethodHandle,
                typeof(Listener).GetMethod("Fails").MethodHandle,
                typeof(Listener).GetMethod("Last").MethodHandle,
            };
            GCHandle handle = GCHandle.Alloc(methods);
            try
            {
                invoke.Invoke(null, new object[] { new Listener(), handle, new object[] { 7, "x" } });
                invoke.Invoke(null, new object[] { null, handle, new object[] { 8, "y" } });
            }
            finally
            {
                handle.Free();
            }
            return string.Join(",", Listener.s_Calls.ToArray());
        }

        public static string ProbePositions()
        {
            LightProbeGroup group = new LightProbeGroup();
            Vector3[] first = group.probePositions;
            Vector3[] second = group.probePositions;
            group.probePositions = new Vector3[] { new Vector3(1, 2, 3) };
            string unset;
            try
            {
                LightProbeGroup none = null;
                unset = none.probePositions.Length.ToString();
            }
            catch (NullReferenceException)
            {
                unset = "NullReferenceException";
            }
            return first.Length + "," + second.Length + "," + object.ReferenceEquals(first, second) + "," +
                group.probePositions.Length + "," + unset;
        }

        static void Handle(object thrown)
        {
            MethodInfo handle = typeof(WWW).Assembly.GetType("VeltoEngine.UnhandledExceptionHandler")
                .GetMethod("HandleUnhandledException", BindingFlags.NonPublic | BindingFlags.Static);
            handle.Invoke(null, new object[] { null, new UnhandledExceptionEventArgs(thrown, false) });
        }

        static Exception Nested()
        {
            return new InvalidOperationException("outer", new ArgumentException("middle", new FormatException("inner")));
        }

        /// The handler on a worker thread: it logs and returns.
        public static string HandlerOnWorker()
        {
            Thread worker = new Thread(() => { Handle(Nested()); Handle("not an exception"); });
            worker.Start();
            worker.Join();
            return "alive";
        }

        public static void HandlerOnMainThread()
        {
            Handle(Nested());
        }

        /// A script's own thread that throws: the runtime hands the exception
        /// to the handler the engine registered.
        public static void ThrowOnOwnThread()
        {
            Thread worker = new Thread(() => { throw Nested(); });
            worker.Start();
            worker.Join();
        }
    }
}

using System;
using VeltoEngine;

namespace GUILayoutCheck
{
    /// Lets an exception wrapped in another escape Update from a script frame
    /// at a known line; a frame later prints the runtime's raw traces of both
    /// and the engine's own form of the logged exception.
    public class StackTraceProbe : MonoBehaviour
    {
        public const int ThrowFrame = 4;
        static Exception s_Escaped;
        string m_Logged, m_Condition;

        void Start()
        {
            Application.RegisterLogCallback(OnLog);
            Rewrite();
            Debug.Log("StackFolder: " + typeof(StackTraceUtility).GetField("projectFolder", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static).GetValue(null));
        }

        /// A raw trace of every kind of line, from the check, rewritten both
        /// ways; the lines are joined by "|" in the file named by
        /// VELTO_STACK_TRACE_RAW.
        static void Rewrite()
        {
            string path = Environment.GetEnvironmentVariable("VELTO_STACK_TRACE_RAW");
            if (string.IsNullOrEmpty(path))
                return;
            string raw = System.IO.File.ReadAllText(path);
            System.Reflection.MethodInfo postprocess = typeof(StackTraceUtility).GetMethod(
                "PostprocessStacktrace", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
            foreach (bool strip in new[] { true, false })
            {
                string result = (string)postprocess.Invoke(null, new object[] { raw, strip });
                Debug.Log("StackRewritten " + strip + ": " + result.Replace("\n", "|"));
            }
        }

        void OnLog(string condition, string stackTrace, LogType type)
        {
            if (type == LogType.Exception && m_Logged == null)
            {
                m_Logged = stackTrace;
                m_Condition = condition;
            }
        }

        static void Inner(string reason)
        {
            throw new InvalidOperationException("stack probe " + reason); // INNER
        }

        static void Outer()
        {
            try
            {
                Inner("inside");
            }
            catch (Exception e)
            {
                s_Escaped = new ArgumentException("wrapped probe", e);
                throw s_Escaped;
            }
        }

        void Update()
        {
            if (Time.frameCount == ThrowFrame)
                Outer();
            if (Time.frameCount != ThrowFrame + 1)
                return;
            // The log takes no entries from its own callback: all is printed here.
            Application.RegisterLogCallback(null);
            foreach (string line in s_Escaped.InnerException.StackTrace.Split('\n'))
                Debug.Log("StackRaw inner: " + line);
            foreach (string line in s_Escaped.StackTrace.Split('\n'))
                Debug.Log("StackRaw outer: " + line);
            foreach (string line in (m_Logged ?? "").Split('\n'))
                Debug.Log("StackLogged: " + line);
            Debug.Log("StackLogged: end " + m_Condition);
        }
    }
}

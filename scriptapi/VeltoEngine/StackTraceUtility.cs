using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace VeltoEngine
{
    /// Stack traces in the engine's form, one frame a line:
    /// "Namespace.Class:Method(Parameters) (at File.cs:Line)", the file relative
    /// to the project folder when it lies inside it. The engine logs script
    /// exceptions through these and reads the file and line of the first frame.
    public class StackTraceUtility
    {
        static string s_ProjectFolder = "";

        /// The engine's current folder, ending in "/" (or empty).
        internal static void SetProjectFolder(string folder)
        {
            s_ProjectFolder = folder == null ? "" : folder.Replace('\\', '/');
        }

        /// The caller's stack.
        public static string ExtractStackTrace()
        {
            return ExtractFormattedStackTrace(new StackTrace(1, true));
        }

        /// The message, a line break, then the raw stack trace of the exception.
        public static string ExtractStringFromException(object exception)
        {
            string message;
            string stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + "\n" + stackTrace;
        }

        /// The exception's "Type: message", and the raw traces of it and its
        /// inner exceptions, the innermost first with a "Rethrow as" line above
        /// each outer one.
        internal static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                                out string stackTrace)
        {
            var exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an exception");

            var chain = new List<Exception>();
            for (Exception e = exception; e != null; e = e.InnerException)
                chain.Add(e);
            var trace = new StringBuilder();
            for (int i = chain.Count - 1; i >= 0; --i)
            {
                if (i != chain.Count - 1)
                    trace.Append("Rethrow as ").Append(Describe(chain[i])).Append('\n');
                string frames = chain[i].StackTrace;
                if (!string.IsNullOrEmpty(frames))
                    trace.Append(frames).Append('\n');
            }
            message = Describe(exception);
            stackTrace = trace.ToString();
        }

        /// A raw trace of the runtime in the engine's form. With
        /// stripEngineInternalInformation the runtime's wrapper frames and this
        /// class's own frames are left out.
        internal static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return string.Empty;
            var result = new StringBuilder(oldString.Length);
            foreach (string rawLine in oldString.Split('\n'))
            {
                string line = rawLine.Trim();
                if (line.Length == 0)
                    continue;
                if (line.StartsWith("Rethrow as "))
                {
                    result.Append(line).Append('\n');
                    continue;
                }
                if (line.StartsWith("at "))
                    line = line.Substring(3);
                if (stripEngineInternalInformation && (line.StartsWith("(wrapper") || line.StartsWith("---")))
                    continue;
                string frame = FormatRawFrame(line);
                if (stripEngineInternalInformation && frame.StartsWith("VeltoEngine.StackTraceUtility:"))
                    continue;
                result.Append(frame).Append('\n');
            }
            return result.ToString();
        }

        static string Describe(Exception exception)
        {
            string text = exception.GetType().Name;
            string message = exception.Message;
            if (message != null && message.Trim().Length != 0)
                text += ": " + message;
            return text;
        }

        /// "NS.Class.Method (args) [0x0001] in /path/File.cs:12" becomes
        /// "NS.Class:Method (args) (at File.cs:12)".
        static string FormatRawFrame(string line)
        {
            string location = null;
            int at = line.LastIndexOf(" in ");
            if (at >= 0)
            {
                location = line.Substring(at + 4).Trim();
                line = line.Substring(0, at);
                if (location.StartsWith("<"))
                    location = null;
            }
            int offset = line.IndexOf(" [0x");
            if (offset < 0)
                offset = line.IndexOf(" <0x");
            if (offset >= 0)
                line = line.Substring(0, offset);

            int parameters = line.IndexOf(" (");
            string name = parameters >= 0 ? line.Substring(0, parameters) : line;
            string rest = parameters >= 0 ? line.Substring(parameters) : "";
            string frame = QualifiedMethodName(name) + rest;
            if (location != null)
            {
                int colon = location.LastIndexOf(':');
                if (colon > 0)
                    frame += " (at " + ProjectRelative(location.Substring(0, colon)) + location.Substring(colon) + ")";
            }
            return frame;
        }

        /// "NS.Class.Method" as "NS.Class:Method"; constructors keep their dot.
        static string QualifiedMethodName(string name)
        {
            int dot = name.LastIndexOf('.');
            if (dot <= 0)
                return name;
            if (name[dot - 1] == '.')
                --dot;
            return name.Substring(0, dot) + ":" + name.Substring(dot + 1);
        }

        static string ProjectRelative(string file)
        {
            file = file.Replace('\\', '/');
            if (s_ProjectFolder.Length != 0 && file.StartsWith(s_ProjectFolder))
                return file.Substring(s_ProjectFolder.Length);
            return file;
        }

        static string ExtractFormattedStackTrace(StackTrace stackTrace)
        {
            var result = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; ++i)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null || method.DeclaringType == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == typeof(StackTraceUtility))
                    continue;
                result.Append(type.FullName).Append(':').Append(method.Name).Append('(');
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; ++p)
                {
                    if (p != 0)
                        result.Append(", ");
                    result.Append(parameters[p].ParameterType.Name);
                }
                result.Append(')');
                string file = frame.GetFileName();
                if (file != null)
                    result.Append(" (at ").Append(ProjectRelative(file)).Append(':').Append(frame.GetFileLineNumber()).Append(')');
                result.Append('\n');
            }
            return result.ToString();
        }
    }
}

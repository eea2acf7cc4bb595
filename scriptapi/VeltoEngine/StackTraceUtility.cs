using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;
using T = VeltoEngine.StackTraceTexts;

namespace VeltoEngine
{
    /// Stack traces in the engine's form: frames the engine builds read
    /// "Namespace.Type:Method(Arg1, Arg2) (at Assets/File.cs:12)", the runtime's
    /// own lines are rewritten to "Namespace.Type.Method (Arg a) (at Assets/File.cs:12)",
    /// the file relative to the project folder. The engine calls these by name.
    public class StackTraceUtility
    {
        static string projectFolder = "";

        internal static void SetProjectFolder(string folder)
        {
            projectFolder = folder ?? string.Empty;
        }

        /// The caller's stack.
        public static string ExtractStackTrace()
        {
            return ExtractFormattedStackTrace(new StackTrace(1, true));
        }

        static bool IsSystemStacktraceType(object name)
        {
            string text = (string)name;
            return text.StartsWith(T.SystemPrefix1) || text.StartsWith(T.SystemPrefix2) ||
                   text.StartsWith(T.SystemPrefix3) || text.StartsWith(T.SystemPrefix4) ||
                   text.StartsWith(T.SystemPrefix5) || text.StartsWith(T.SystemPrefix6);
        }

        /// The message, a line break, then the stack of the exception.
        public static string ExtractStringFromException(object exception)
        {
            string message = string.Empty, stackTrace = string.Empty;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + T.LineSeparator + stackTrace;
        }

        /// The innermost exception's name and message, and the stacks of the
        /// chain, the innermost first with a rethrow line above each outer one,
        /// then the current stack.
        internal static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                                out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with a null exception");
            Exception e = exceptionObject as Exception;
            if (e == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an exception");
            StringBuilder builder = new StringBuilder(e.StackTrace == null ? 512 : e.StackTrace.Length * 2);
            message = string.Empty;
            string trace = string.Empty;
            while (e != null)
            {
                trace = trace.Length == 0 ? e.StackTrace : e.StackTrace + T.LineSeparator + trace;
                string name = e.GetType().Name;
                string text = e.Message ?? string.Empty;
                if (text.Trim().Length != 0)
                    name = name + T.MessageSeparator + text;
                message = name;
                if (e.InnerException != null)
                    trace = T.RethrowPrefix + name + T.LineSeparator + trace;
                e = e.InnerException;
            }
            builder.Append(trace + T.LineSeparator);
            builder.Append(ExtractFormattedStackTrace(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        /// A runtime trace rewritten into the engine's form; with
        /// stripEngineInternalInformation the engine's and the runtime's own
        /// frames are left out.
        internal static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return string.Empty;
            string[] lines = oldString.Split(new[] { T.LineSeparator }, StringSplitOptions.None);
            StringBuilder builder = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; ++i)
                lines[i] = lines[i].Trim();
            for (int i = 0; i < lines.Length; ++i)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n' || line.StartsWith(T.DroppedLinePrefix))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(T.StripFromPrefix))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemStacktraceType(line))
                {
                    if (IsSystemStacktraceType(lines[i + 1]))
                        continue;
                    int cut = line.IndexOf(T.SystemFrameCut);
                    if (cut != -1)
                        line = line.Substring(0, cut);
                }
                if (line.IndexOf(T.InternalMarker1) != -1 || line.IndexOf(T.InternalMarker2) != -1 ||
                    line.IndexOf(T.InternalMarker3) != -1)
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(T.BracketedLineStart) &&
                    line.EndsWith(T.BracketEnd))
                    continue;
                if (line.StartsWith(T.FramePrefix))
                    line = line.Remove(0, 3);
                int start = line.IndexOf(T.BracketStart);
                int end = start == -1 ? -1 : line.IndexOf(T.BracketEnd, start);
                if (start != -1 && end > start)
                    line = line.Remove(start, end - start + 1);
                line = line.Replace(T.RemovedEverywhere, "");
                if (projectFolder.Length != 0)
                    line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');
                int marker = line.LastIndexOf(T.FileMarker);
                if (marker != -1)
                {
                    line = line.Remove(marker, 5);
                    line = line.Insert(marker, T.FilePrefix);
                    line = line.Insert(line.Length, T.ParametersClose);
                }
                builder.Append(line + T.LineSeparator);
            }
            return builder.ToString();
        }

        internal static string ExtractFormattedStackTrace(StackTrace stackTrace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; ++i)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;
                string ns = type.Namespace;
                if (!string.IsNullOrEmpty(ns))
                    builder.Append(ns).Append(T.NamespaceSeparator);
                builder.Append(type.Name).Append(T.MethodSeparator).Append(method.Name).Append(T.ParametersOpen);
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; ++p)
                {
                    if (p != 0)
                        builder.Append(T.ParameterSeparator);
                    builder.Append(parameters[p].ParameterType.Name);
                }
                builder.Append(T.ParametersClose);
                string file = frame.GetFileName();
                if (file != null && !(type.Name == T.FilelessTypeName && type.Namespace == T.FilelessTypeNamespace))
                {
                    builder.Append(T.FilePrefix);
                    if (file.StartsWith(projectFolder))
                        file = file.Substring(projectFolder.Length);
                    builder.Append(file).Append(T.MethodSeparator).Append(frame.GetFileLineNumber())
                           .Append(T.ParametersClose);
                }
                builder.Append(T.LineSeparator);
            }
            return builder.ToString();
        }
    }
}

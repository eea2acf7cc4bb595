namespace VeltoEngine
{
    /// The fixed texts of the engine's stack trace form, one a line, so that
    /// the test oracle reads them from this file too. The runtime's own lines
    /// look like "at NS.Type.Method (System.String s) [0x00012] in /p/File.cs:12".
    internal static class StackTraceTexts
    {
        internal const string LineSeparator = "\n";
        internal const string SystemPrefix1 = "System.";
        internal const string SystemPrefix2 = "Mono.";
        internal const string SystemPrefix3 = "at System.";
        internal const string SystemPrefix4 = "at Mono.";
        internal const string SystemPrefix5 = "VeltoEngine.Debug:";
        internal const string SystemPrefix6 = "at VeltoEngine.Debug.";
        internal const string NamespaceSeparator = ".";
        internal const string MethodSeparator = ":";
        internal const string ParametersOpen = "(";
        internal const string ParameterSeparator = ", ";
        internal const string ParametersClose = ")";
        internal const string FilelessTypeName = "Debug";
        internal const string FilelessTypeNamespace = "VeltoEngine";
        internal const string FilePrefix = " (at ";
        internal const string MessageSeparator = ": ";
        internal const string RethrowPrefix = "Rethrow as ";
        internal const string DroppedLinePrefix = "---";
        internal const string StripFromPrefix = "at VeltoEngine.SetupCoroutine.Invoke";
        internal const string SystemFrameCut = " [0x";
        internal const string InternalMarker1 = "(wrapper runtime-invoke)";
        internal const string InternalMarker2 = "(wrapper managed-to-native)";
        internal const string InternalMarker3 = "(wrapper native-to-managed)";
        internal const string BracketedLineStart = "at (wrapper";
        internal const string BracketEnd = "]";
        internal const string FramePrefix = "at ";
        internal const string BracketStart = "[0x";
        internal const string RemovedEverywhere = " in <filename unknown>:0";
        internal const string FileMarker = "  in ";
    }
}

/*
 * Serves the managed Debug class: messages and exceptions go to the engine's log with the instance
 * ID of their context object, and the debug build flag comes from the build settings. Line
 * drawing, breaks and the developer console have no effect in this player, yet their names are
 * still bound so that scripts can call them.
 */
#include "Runtime/bindings/player/VeltoEngineDebug.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/player/managers/BuildSettings.h"

namespace
{
// Where script log lines say they come from.
const char kScriptLogFile[] = "VeltoEngineDebug";
constexpr int kScriptLogLine = 49;

// Shared by Break, DebugBreak and ClearDeveloperConsole, which have no arguments and no result.
void DoNothing(ScriptingRaise&)
{
}

// Takes the full argument list only to match the managed call; the pointers are never read.
void DrawLine(ScriptingRaise&, void*, void*, void*, float, MonoBoolean)
{
}

// Stays 0 even after a script has set the property, because the setter below discards its value.
MonoBoolean DeveloperConsoleVisible(ScriptingRaise&)
{
    return 0;
}

void SetDeveloperConsoleVisible(ScriptingRaise&, MonoBoolean)
{
}
} // namespace

int ScriptLogLevelToMode(int level)
{
    // Level 0 is a message and 1 a warning; everything else, such as 2 or -1, counts as an error,
    // so an unknown level is not played down.
    if (level == 0)
        return kScriptLogModeMessage;
    if (level == 1)
        return kScriptLogModeWarning;
    return kScriptLogModeError;
}

void Debug_Internal_Log(ScriptingRaise&, int level, MonoString* message, MonoObject* context)
{
    // Backs the converted characters, so it must stay in scope until ReportLogEntry has returned.
    ScriptingCStringBuffer text;
    ReportLogEntry(ScriptingStringToCString(message, text), 0, kScriptLogFile, kScriptLogLine, ScriptLogLevelToMode(level),
                   GetInstanceIDFromScriptingWrapper(context));
}

void Debug_Internal_LogException(ScriptingRaise& raise, MonoObject* exception, MonoObject* context)
{
    // A null exception raises in the calling script and logs nothing. The context is not checked
    // this way.
    if (!CheckNonNullScriptingArgument(exception, raise))
        return;
    LogScriptingException(exception, GetInstanceIDFromScriptingWrapper(context), "");
}

MonoBoolean Debug_get_isDebugBuild(ScriptingRaise&)
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    // Without build settings the build counts as a release build.
    return settings != nullptr && settings->isDebugBuild ? 1 : 0;
}

void Debug_OpenConsoleFile(ScriptingRaise&)
{
    // The script gets no exception, just an error line in the log.
    ErrorString("Opening Console File is not supported on this platform.");
}

void RegisterDebugInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Debug::Internal_Log", InternalCall<&Debug_Internal_Log>());
    registrar("VeltoEngine.Debug::Internal_LogException", InternalCall<&Debug_Internal_LogException>());
    registrar("VeltoEngine.Debug::INTERNAL_CALL_DrawLine", InternalCall<&DrawLine>());
    // Three names share the one empty function, so giving any of them real behaviour means binding
    // it to a function of its own.
    registrar("VeltoEngine.Debug::Break", InternalCall<&DoNothing>());
    registrar("VeltoEngine.Debug::DebugBreak", InternalCall<&DoNothing>());
    registrar("VeltoEngine.Debug::ClearDeveloperConsole", InternalCall<&DoNothing>());
    registrar("VeltoEngine.Debug::get_developerConsoleVisible", InternalCall<&DeveloperConsoleVisible>());
    registrar("VeltoEngine.Debug::set_developerConsoleVisible", InternalCall<&SetDeveloperConsoleVisible>());
    registrar("VeltoEngine.Debug::get_isDebugBuild", InternalCall<&Debug_get_isDebugBuild>());
    registrar("VeltoEngine.Debug::OpenConsoleFile", InternalCall<&Debug_OpenConsoleFile>());
}

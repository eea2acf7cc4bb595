#pragma once
// The internal calls of the managed VeltoEngine.Debug: script log lines at
// three levels, script exceptions, and the debugging aids this platform
// does not have (they do nothing).

#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

/// Mode flags of the script log levels 0 (message), 1 (warning) and any other (error).
constexpr int kScriptLogModeMessage = 0x4400;
constexpr int kScriptLogModeWarning = 0x4200;
constexpr int kScriptLogModeError = 0x4100;
int ScriptLogLevelToMode(int level);

void Debug_Internal_Log(ScriptingRaise& raise, int level, MonoString* message, MonoObject* context);
void Debug_Internal_LogException(ScriptingRaise& raise, MonoObject* exception, MonoObject* context);
MonoBoolean Debug_get_isDebugBuild(ScriptingRaise& raise);
void Debug_OpenConsoleFile(ScriptingRaise& raise);

void RegisterDebugInternalCalls(InternalCallRegistrar registrar);

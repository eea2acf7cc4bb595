#pragma once
// Script exceptions in the engine's log: the message and stack trace come
// from the managed StackTraceUtility, the file and line from the first frame
// of the stripped trace that names the project's own code. The entry is an
// exception (mode flags 0x20104) against the context object.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <string>

struct ScriptingExceptionRecord
{
    std::string message;
    /// The trace after the managed post-processing.
    std::string strippedStackTrace;
    /// The trace as the exception gives it.
    std::string stackTrace;
    int errorNumber = 0;
    std::string file;
    /// -1 when unknown.
    int line = -1;
};

/// Fills the record from the exception (empty when the managed helper is
/// missing or throws itself).
void ExtractScriptingExceptionMessageAndStackTrace(MonoObject* exception, ScriptingExceptionRecord& record);
/// The managed post-processing of a raw trace; empty when it fails.
std::string PostprocessScriptingStackTrace(const std::string& rawStackTrace);
/// The file and line of the first "(at file:line)" frame; when that file is
/// absolute and outside currentDirectory, the first later frame with a
/// relative file. file stays empty and line -1 when no frame names one.
void FindFileAndLineInStackTrace(const std::string& strippedStackTrace, const std::string& currentDirectory,
                                 std::string& file, int& line);
/// One exception log entry; prefix (may be empty) goes before the message.
void LogScriptingException(MonoObject* exception, int contextInstanceID, const char* prefix);

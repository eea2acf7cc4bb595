/*
 * Turns a managed exception into one engine log entry. LogScriptingException has a record filled
 * by a managed extraction call; the raw trace then loses its direct-call frames, goes through a
 * second managed call for post-processing, and the result is searched for the file and line to
 * report. When the extraction cannot run, the record keeps its empty defaults, yet the entry is
 * still written.
 */
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstdlib>

namespace
{
constexpr const char* kFrameStart = "(at ";

// One "(at file:line" frame whose text starts at or after from; false when
// there is none. next is where the search for the following frame starts.
bool ReadFrame(const std::string& trace, size_t from, std::string& file, int& line, size_t& next)
{
    size_t start = trace.find(kFrameStart, from);
    if (start == std::string::npos)
        return false;
    start += std::char_traits<char>::length(kFrameStart);
    size_t colon = trace.find(':', start);
    if (colon == std::string::npos)
        return false;
    file = trace.substr(start, colon - start);
    for (char& c : file)
    {
        if (c == '\\')
            c = '/';
    }
    // atoi stops at the first character that is no digit, here the closing parenthesis, and gives
    // 0 when no number follows the colon.
    line = std::atoi(trace.c_str() + colon + 1);
    next = colon;
    return true;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, and an empty prefix matches every text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsAbsoluteFileName(const std::string& file)
{
    return !file.empty() && file[0] == '/';
}
} // namespace

// Prefers a place in the project over one in a library. With current directory "/proj" and the
// frames "/lib/x.cs:5" and "Assets/A.cs:12", the answer is Assets/A.cs and 12. If no later frame
// is relative, the first frame's file and line stay as the answer.
void FindFileAndLineInStackTrace(const std::string& strippedStackTrace, const std::string& currentDirectory,
                                 std::string& file, int& line)
{
    file.clear();
    line = -1;
    std::string frameFile;
    int frameLine = -1;
    size_t next = 0;
    if (!ReadFrame(strippedStackTrace, 0, frameFile, frameLine, next))
        return;
    file = frameFile;
    line = frameLine;
    if (StartsWith(file, currentDirectory) || !IsAbsoluteFileName(file))
        return;
    // Frames of the system's libraries carry absolute paths: the first frame of
    // the project's own code (a relative path) names the place instead.
    while (ReadFrame(strippedStackTrace, next, frameFile, frameLine, next))
    {
        if (!IsAbsoluteFileName(frameFile))
        {
            file = frameFile;
            line = frameLine;
            return;
        }
    }
}

std::string PostprocessScriptingStackTrace(const std::string& rawStackTrace)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || manager->GetCommonClasses().postprocessStacktrace == nullptr)
        return std::string();
    if (!IsCurrentThreadAttachedToScripting())
    {
        ReportThreadNotAttachedToScripting();
        return std::string();
    }
    MonoBoolean strip = 1;
    // The runtime's invoke takes a reference argument as the pointer itself but a value argument
    // by address, hence the string directly and &strip.
    void* arguments[2] = {CreateScriptingStringFromStdString(rawStackTrace), &strip};
    MonoObject* thrown = nullptr;
    MonoObject* result =
        mono_runtime_invoke(manager->GetCommonClasses().postprocessStacktrace->method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return std::string();
    }
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(result));
}

namespace
{
// A call through a method's unmanaged thunk leaves the thunk's own frame at
// the end of the trace, where a call through the runtime's invoke leaves
// none: it is the engine's way in, not the script's code, so it goes.
void DropDirectCallFrames(std::string& trace)
{
    // The test covers the whole wrapper prefix, so frames of other wrapper kinds stay; sizeof - 1
    // leaves out the terminating null.
    static const char kFrame[] = "  at (wrapper native-to-managed) ";
    size_t lineStart = 0;
    while (lineStart < trace.size())
    {
        size_t lineEnd = trace.find('\n', lineStart);
        // The end includes the newline, so erasing leaves no blank line; a last line without one
        // ends at the end of the trace. After an erase lineStart stays put, because the following
        // line has moved there.
        lineEnd = lineEnd == std::string::npos ? trace.size() : lineEnd + 1;
        if (trace.compare(lineStart, sizeof(kFrame) - 1, kFrame) == 0)
            trace.erase(lineStart, lineEnd - lineStart);
        else
            lineStart = lineEnd;
    }
}
} // namespace

void ExtractScriptingExceptionMessageAndStackTrace(MonoObject* exception, ScriptingExceptionRecord& record)
{
    // Resetting first means that each early return leaves empty texts and line -1, with nothing
    // from an earlier use of the record.
    record = ScriptingExceptionRecord();
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || manager->GetCommonClasses().extractStringFromException == nullptr)
        return;
    if (!IsCurrentThreadAttachedToScripting())
    {
        ReportThreadNotAttachedToScripting();
        return;
    }

    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    // The last two entries are addresses of local references: the managed method has out
    // parameters there and writes the message and the trace through them.
    void* arguments[3] = {exception, &message, &stackTrace};
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(manager->GetCommonClasses().extractStringFromException->method, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        ErrorString(std::string("Couldn't extract exception string from exception (another exception of class '") +
                    GetScriptingClassName(mono_object_get_class(thrown)) +
                    "' was thrown while processing the stack trace)");
        return;
    }

    // The conversions allocate: the trace waits in a handle while the message converts.
    ScriptingObjectHandle heldTrace(reinterpret_cast<MonoObject*>(stackTrace));
    record.message = ScriptingStringToStdString(message);
    record.stackTrace = ScriptingStringToStdString(reinterpret_cast<MonoString*>(heldTrace.Get()));
    // Done before post-processing, so that neither the raw nor the stripped trace in the log shows
    // these frames.
    DropDirectCallFrames(record.stackTrace);
    // An exception without a trace skips the second managed call and is logged with its message
    // alone, with no file and line -1.
    if (!record.stackTrace.empty())
    {
        record.strippedStackTrace = PostprocessScriptingStackTrace(record.stackTrace);
        FindFileAndLineInStackTrace(record.strippedStackTrace, GetCurrentDirectory(), record.file, record.line);
    }
    record.errorNumber = 0;
}

void LogScriptingException(MonoObject* exception, int contextInstanceID, const char* prefix)
{
    ScriptingExceptionRecord record;
    ExtractScriptingExceptionMessageAndStackTrace(exception, record);
    if (prefix != nullptr && prefix[0] != '\0')
        record.message = prefix + record.message;
    WriteLogEntry(record.message.c_str(), record.strippedStackTrace.c_str(), record.stackTrace.c_str(), 0,
                  record.file.c_str(), record.line, kLogModeScriptException, contextInstanceID, 0);
}

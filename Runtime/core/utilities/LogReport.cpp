/*
 * Turns a report into console text and hook calls. ReportLogEntry lets the preprocess hook fill in
 * the traces and the place, then WriteLogEntry classifies the entry by its mode bits, calls the
 * script log hook, prints, and calls the entry callback last. Printing ends in PrintConsoleV,
 * where the print hook may take the text before it reaches the stream. Hooks and settings are
 * separate atomics, so they can be changed while other threads report.
 */
#include "Runtime/core/utilities/LogReport.h"

#include "Runtime/core/threads/MainThread.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
std::atomic<PrintHook> g_PrintHook{nullptr};
std::atomic<ConsoleLogHook> g_ConsoleLogHook{nullptr};
std::atomic<bool> g_ConsoleLogHookAnyThread{false};
std::atomic<LogPreprocessHook> g_PreprocessHook{nullptr};
std::atomic<LogEntryCallback> g_LogEntryCallback{nullptr};
std::atomic<FILE*> g_ConsoleStream{nullptr};
std::atomic<bool> g_ReportPlacePrinted{true};

// Set while this thread writes a report: a report made from inside a report
// (a hook that logs, say) is dropped instead of recursing.
thread_local bool t_InsideReport = false;

constexpr size_t kFormatBufferSize = 10240;

bool HasAny(int mode, int bits) { return (mode & bits) != 0; }

// Declared apart from its definition because GCC does not accept the format attribute on a
// definition; with it the compiler checks the arguments against the format.
int PrintConsoleAt(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
int PrintConsoleAt(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = PrintConsoleV(level, format, args);
    va_end(args);
    return result;
}
} // namespace

// The first match wins, so the order of the tests matters. A script exception, 0x20104, also has
// bit 0x100 of the error mask and would come out as an error if that were tested first.
LogType LogTypeFromMode(int mode)
{
    if (HasAny(mode, 0x20000))
        return kLogTypeException;
    if (HasAny(mode, 0x102951))
        return kLogTypeError;
    if (HasAny(mode, 0x2))
        return kLogTypeAssert;
    if (HasAny(mode, 0x1280))
        return kLogTypeWarning;
    return kLogTypeLog;
}

// Chosen apart from the log type, and the two may differ: 0x804 is an error to the script hook
// through bit 0x800, but prints at log level through bit 0x4. Modes that match no mask, such as
// 0x1, print as errors.
ConsoleLevel ConsoleLevelFromMode(int mode)
{
    if (HasAny(mode, 0x404))
        return kConsoleLog;
    if (HasAny(mode, 0x280))
        return kConsoleWarning;
    if (HasAny(mode, 0x2))
        return kConsoleAssert;
    return kConsoleError;
}

void ReportLogEntry(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID,
                    int identifier)
{
    LogPreprocessHook hook = g_PreprocessHook.load();
    if (hook == nullptr)
    {
        // Without a hook nothing changes the entry: no copies, so a script's
        // log line takes no memory.
        WriteLogEntry(message, "", "", errorNumber, file ? file : "", line, mode, instanceID, identifier);
        return;
    }
    // The hook edits these local copies, and WriteLogEntry gets pointers into them, so they must
    // live until it returns.
    std::string stackTrace;
    std::string consoleTrace;
    std::string fileName = file ? file : "";
    hook(std::string(message ? message : ""), stackTrace, consoleTrace, errorNumber, fileName, line, mode,
         instanceID);
    WriteLogEntry(message, stackTrace.c_str(), consoleTrace.c_str(), errorNumber, fileName.c_str(), line, mode,
                  instanceID, identifier);
}

void WriteLogEntry(const char* message, const char* stackTrace, const char* consoleTrace, int errorNumber,
                   const char* file, int line, int mode, int instanceID, int identifier)
{
    LogType type = LogTypeFromMode(mode);
    if (t_InsideReport)
        return;
    t_InsideReport = true;

    const char* text = message ? message : "";
    // Without the any-thread setting, entries from other threads skip this hook but are still
    // printed and still reach the entry callback.
    if (ConsoleLogHook hook = g_ConsoleLogHook.load())
    {
        if (g_ConsoleLogHookAnyThread.load() || CurrentThreadIsMainThread())
            hook(text, stackTrace ? stackTrace : "", type);
    }

    // The console text is the message, then a line break and the console
    // trace when there is one (even an empty one), printed in pieces.
    const char* traceBreak = consoleTrace ? "\n" : "";
    const char* trace = consoleTrace ? consoleTrace : "";
    int level = ConsoleLevelFromMode(mode);
    // A non-null trace, even an empty one, selects the layout with the place on its own line and a
    // blank line after it. ReportLogEntry passes an empty trace when no preprocess hook is set, so
    // its entries take that layout too.
    bool severalLines = consoleTrace != nullptr || std::strchr(text, '\n') != nullptr;
    const char* fileName = file ? file : "";
    long lineNumber = line;
    if (!g_ReportPlacePrinted.load())
    {
        std::string plain = text;
        if (consoleTrace && consoleTrace[0] != '\0')
            plain += std::string("\n") + consoleTrace;
        // Strips the line ends the message brought, since the print adds one: "a\n\n" comes out as
        // "a" and a single line break.
        while (!plain.empty() && plain.back() == '\n')
            plain.pop_back();
        // The text goes in as an argument and not as the format, so a percent sign in a message
        // prints as it is.
        PrintConsoleAt(level, "%s\n", plain.c_str());
    }
    else if (errorNumber == 0)
        PrintConsoleAt(level,
                       severalLines ? "%s%s%s \n(Filename: %s Line: %li)\n\n" : "%s%s%s (Filename: %s Line: %li)\n",
                       text, traceBreak, trace, fileName, lineNumber);
    else
        PrintConsoleAt(level,
                       severalLines ? "%s%s%s \n(Error: %li Filename: %s Line: %li)\n\n"
                                    : "%s%s%s (Error: %li Filename: %s Line: %li)\n",
                       text, traceBreak, trace, static_cast<long>(errorNumber), fileName, lineNumber);

    if (LogEntryCallback callback = g_LogEntryCallback.load())
    {
        std::string callbackText = text;
        if (stackTrace && stackTrace[0] != '\0')
        {
            callbackText += "\n";
            callbackText += stackTrace;
        }
        callback(callbackText.c_str(), errorNumber, fileName, line, mode, instanceID, identifier);
    }

    // Cleared only after the callback, so a report made from inside the callback is dropped as
    // well.
    t_InsideReport = false;
}

int PrintConsoleV(int level, const char* format, va_list args)
{
    if (PrintHook hook = g_PrintHook.load())
    {
        // The hook gets its own copy because reading a va_list uses it up, and vfprintf below
        // still needs the original when the hook returns 1.
        va_list copy;
        va_copy(copy, args);
        int result = hook(level, format, copy);
        va_end(copy);
        if (result != 1)
            return result;
    }
    FILE* stream = g_ConsoleStream.load();
    if (!stream)
    {
        stream = stdout;
        g_ConsoleStream.store(stream);
    }
    if (!stream)
        return 0;
    int written = std::vfprintf(stream, format, args);
    // Flushed after each print, so the text does not wait in the stdio buffer and get lost if the
    // process dies.
    std::fflush(stream);
    return written;
}

// Each generated function only fixes the level; a va_list wrapper is needed because variadic
// arguments cannot be passed on directly.
#define VELTO_DEFINE_PRINT_CONSOLE(name, level)          \
    int name(const char* format, ...)                    \
    {                                                    \
        va_list args;                                    \
        va_start(args, format);                          \
        int result = PrintConsoleV((level), format, args); \
        va_end(args);                                    \
        return result;                                   \
    }

VELTO_DEFINE_PRINT_CONSOLE(PrintConsole, kConsolePlain)
VELTO_DEFINE_PRINT_CONSOLE(PrintConsoleLog, kConsoleLog)
VELTO_DEFINE_PRINT_CONSOLE(PrintConsoleWarning, kConsoleWarning)
VELTO_DEFINE_PRINT_CONSOLE(PrintConsoleAssert, kConsoleAssert)
VELTO_DEFINE_PRINT_CONSOLE(PrintConsoleError, kConsoleError)
#undef VELTO_DEFINE_PRINT_CONSOLE

void PrintConsoleLines(const char* text, int maxLength)
{
    if (!text)
        return;
    // The limit is at least 1, so a zero or other negative maxLength still moves forward and the
    // loop below ends.
    size_t limit = maxLength == -1 ? 1023 : static_cast<size_t>(maxLength > 0 ? maxLength : 1);
    auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    const char* at = text;
    while (isBreak(*at))
        ++at;
    std::string piece;
    // Runs of line breaks count as one, so blank lines are not printed. With maxLength 3,
    // "abcde\n\nfg" prints as "abc", "de" and "fg".
    while (*at)
    {
        size_t length = 0;
        while (at[length] && !isBreak(at[length]) && length < limit)
            ++length;
        piece.assign(at, length);
        PrintConsole("%s\n", piece.c_str());
        at += length;
        while (isBreak(*at))
            ++at;
    }
}

void SetPrintHook(PrintHook hook)
{
    g_PrintHook.store(hook);
}

PrintHook GetPrintHook()
{
    return g_PrintHook.load();
}

void SetConsoleLogHook(ConsoleLogHook hook, bool allowOtherThreads)
{
    // The thread setting is stored before the hook, so a thread that already sees the new hook
    // does not pair it with the previous setting.
    g_ConsoleLogHookAnyThread.store(allowOtherThreads);
    g_ConsoleLogHook.store(hook);
}

void SetLogPreprocessHook(LogPreprocessHook hook)
{
    g_PreprocessHook.store(hook);
}

void SetLogEntryCallback(LogEntryCallback callback)
{
    g_LogEntryCallback.store(callback);
}

void SetReportPlacePrinted(bool printed)
{
    g_ReportPlacePrinted.store(printed);
}

std::string VFormatString(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0)
        return std::string();
    // vsnprintf returns the length the whole result would have had, which may exceed the buffer:
    // for 20000 the string keeps 10239 characters, the last byte being the terminator.
    return std::string(buffer, std::min(static_cast<size_t>(written), sizeof(buffer) - 1));
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormatString(format, args);
    va_end(args);
    return result;
}

#pragma once
// The one report of the program: every error, warning, assertion, log line and
// script exception goes through ReportLogEntry, which classifies it by its mode
// flags, lets the installed hooks see it and prints it with its file and line.

#include <cstdarg>
#include <string>

/// Mode flags of a report. Reports may combine them; these are the values in use.
enum LogMode
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeErrorFatal = 0x11,
    kLogModeErrorAtLogLevel = 0x804,
    kLogModeErrorAtLogLevelAlt = 0x44,
    kLogModeWarning = 0x200,
    kLogModeErrorAlt = 0x4100,
    kLogModeInternalError = 0x8011,
    kLogModeScriptException = 0x20104,
};

/// Log types handed to the script log hook.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

/// Console levels: the first argument of the print hook.
enum ConsoleLevel
{
    kConsoleError = 0,
    kConsoleAssert = 1,
    kConsoleWarning = 2,
    kConsoleLog = 3,
    kConsolePlain = 5,
};

/// Print hook: returns 1 to let the text go on to standard output; any other
/// result ends the print with that result.
using PrintHook = int (*)(int level, const char* format, va_list args);
/// Script log hook: message, stack trace, log type.
using ConsoleLogHook = void (*)(const char* message, const char* stackTrace, int logType);
/// Log callback: the last to see every written entry, with the message joined
/// by "\n" to the stripped stack trace when there is one, and the object the
/// entry is about.
using LogEntryCallback = void (*)(const char* text, int errorNumber, const char* file, int line, int mode,
                                  int instanceID, int identifier);
/// Preprocess hook: may fill both traces and change the file and line.
using LogPreprocessHook = void (*)(const std::string& message, std::string& stackTrace, std::string& consoleTrace,
                                   int errorNumber, std::string& file, int& line, int mode, int instanceID);

LogType LogTypeFromMode(int mode);
ConsoleLevel ConsoleLevelFromMode(int mode);

/// Reports a message. Any thread may call it; it never fails. instanceID is the
/// object the message is about (0 for none); identifier is carried along.
void ReportLogEntry(const char* message, int errorNumber, const char* file, int line, int mode,
                    int instanceID = 0, int identifier = 0);
/// The writer behind ReportLogEntry; the scripting bridge calls it directly with
/// the traces of a script exception.
void WriteLogEntry(const char* message, const char* stackTrace, const char* consoleTrace, int errorNumber,
                   const char* file, int line, int mode, int instanceID, int identifier);

int PrintConsoleV(int level, const char* format, va_list args);
int PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintConsoleWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintConsoleAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
int PrintConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Prints a long text line by line, in pieces of at most maxLength (-1: 1023).
void PrintConsoleLines(const char* text, int maxLength);

void SetPrintHook(PrintHook hook);
PrintHook GetPrintHook();
void SetConsoleLogHook(ConsoleLogHook hook, bool allowOtherThreads);
void SetLogPreprocessHook(LogPreprocessHook hook);
/// Null turns the callback off.
void SetLogEntryCallback(LogEntryCallback callback);
/// Off: reports print as their message alone, for command-line tools whose
/// messages say where they are about ("mainData.json:107: ..."). On by default.
void SetReportPlacePrinted(bool printed);

/// printf-style formatting into a 10,240-byte buffer; longer results are cut.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list args);

// Report macros: every report carries the place it was made.
#define VELTO_REPORT(message, mode, instanceID) \
    ReportLogEntry((message), 0, __FILE__, __LINE__, (mode), (instanceID), 0)
#define ErrorString(message) VELTO_REPORT(std::string(message).c_str(), kLogModeError, 0)
#define WarningString(message) VELTO_REPORT(std::string(message).c_str(), kLogModeWarning, 0)
#define LogString(message) VELTO_REPORT(std::string(message).c_str(), kLogModeLog, 0)
#define ErrorStringObject(message, instanceID) VELTO_REPORT(std::string(message).c_str(), kLogModeError, (instanceID))
#define WarningStringObject(message, instanceID) VELTO_REPORT(std::string(message).c_str(), kLogModeWarning, (instanceID))
#define AssertString(message) VELTO_REPORT(std::string(message).c_str(), kLogModeAssert, 0)
#define ErrorIf(condition) do { if (condition) AssertString("Assertion failed: " #condition); } while (0)

/// Report-and-return: when the condition holds, report it as an error and return.
#define VELTO_FAIL_IF(condition, message) \
    do { if (condition) { ErrorString(message); return; } } while (0)
#define VELTO_FAIL_IF_V(condition, returnValue, message) \
    do { if (condition) { ErrorString(message); return (returnValue); } } while (0)

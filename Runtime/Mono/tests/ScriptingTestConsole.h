/*
 * Captures prints and log entries by installing two global hooks for the lifetime of a
 * ScriptingConsoleCapture. The hooks are static functions with no object to refer to, so they
 * append to function-local statics that all instances share. Keep one capture alive at a time: a
 * second one empties the buffers, and whichever is destroyed first removes the hooks for both.
 */
#pragma once
// Everything printed to the console and every log entry while it lives;
// nothing reaches standard output.

#include "Runtime/core/utilities/LogReport.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

struct CapturedLogEntry
{
    std::string message;
    std::string stackTrace;
    int type;
};

class ScriptingConsoleCapture
{
public:
    ScriptingConsoleCapture()
    {
        // Captured text outlives the object that gathered it, so a new capture starts by dropping
        // what an earlier one left.
        Text().clear();
        Entries().clear();
        SetPrintHook(&Print);
        SetConsoleLogHook(&Log, true);
    }
    ~ScriptingConsoleCapture()
    {
        SetConsoleLogHook(nullptr, false);
        SetPrintHook(nullptr);
    }
    ScriptingConsoleCapture(const ScriptingConsoleCapture&) = delete;
    ScriptingConsoleCapture& operator=(const ScriptingConsoleCapture&) = delete;

    /// The printed text, report lines included.
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    static std::vector<CapturedLogEntry>& Entries()
    {
        static std::vector<CapturedLogEntry> entries;
        return entries;
    }
    bool Printed(const std::string& fragment) const { return Text().find(fragment) != std::string::npos; }
    /// Log entries whose message contains the fragment.
    int CountEntries(const std::string& fragment) const
    {
        // An entry counts once however often the fragment occurs in it.
        int count = 0;
        for (const CapturedLogEntry& entry : Entries())
            count += entry.message.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }
    int CountErrors() const
    {
        int count = 0;
        for (const CapturedLogEntry& entry : Entries())
            count += entry.type == kLogTypeError ? 1 : 0;
        return count;
    }
    void Clear()
    {
        Text().clear();
        Entries().clear();
    }

private:
    static int Print(int, const char* format, va_list args)
    {
        // The first vsnprintf only measures, and it uses up the argument list it is given, so it
        // gets a copy and args stays fresh for the second. For "%d\n" with 42 the length is 3: the
        // buffer takes 4 bytes, the last for the terminator, which pop_back removes before the
        // append.
        va_list copy;
        va_copy(copy, args);
        const int length = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (length > 0)
        {
            std::string piece(static_cast<size_t>(length) + 1, '\0');
            std::vsnprintf(piece.data(), piece.size(), format, args);
            piece.pop_back();
            Text() += piece;
        }
        return 0;
    }
    static void Log(const char* message, const char* stackTrace, int type)
    {
        // The entry holds its own copies of both strings, so it does not depend on the caller's
        // buffers afterwards.
        Entries().push_back({message, stackTrace, type});
    }
};

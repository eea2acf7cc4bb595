/*
 * Construction empties one process-wide buffer and installs the print hook, and destruction
 * removes the hook, so two captures must not overlap.
 */
#pragma once
// Collects everything printed through the console while it lives and keeps it
// off standard output.

#include "Runtime/core/utilities/LogReport.h"

#include <cstdio>
#include <string>

class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        Text().clear();
        SetPrintHook(&Hook);
    }
    ~ConsoleCapture() { SetPrintHook(nullptr); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::string& text() const { return Text(); }
    size_t Count(const std::string& needle) const
    {
        size_t count = 0;
        // Stepping by one also counts overlapping matches: "aa" occurs twice in "aaa".
        for (size_t at = Text().find(needle); at != std::string::npos; at = Text().find(needle, at + 1))
            ++count;
        return count;
    }

private:
    // Static because the hook is a plain function without an instance.
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    static int Hook(int, const char* format, va_list args)
    {
        char buffer[16384];
        int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
        // vsnprintf returns the untruncated length, so a 20000-character message appends 16383.
        if (written > 0)
            Text().append(buffer, static_cast<size_t>(written) < sizeof(buffer) ? written : sizeof(buffer) - 1);
        return 0;
    }
};

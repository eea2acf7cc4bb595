/*
 * Installs a print hook that formats each message and appends it to one static string. Instances
 * share that string and the hook, so they must not overlap: a second one empties the text, and its
 * end removes the hook for both.
 */
#pragma once
// Collects what the engine prints to the console while it lives, as one text.

#include "Runtime/core/utilities/LogReport.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace ShaderTests
{
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        Text().clear();
        SetPrintHook([](int, const char* format, va_list args) {
            // A message longer than 2047 characters is cut.
            char line[2048];
            vsnprintf(line, sizeof(line), format, args);
            Text() += line;
            return 0;
        });
    }
    ~ConsoleCapture() { SetPrintHook(nullptr); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::string& Printed() const { return Text(); }
    bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
    void Clear() { Text().clear(); }

private:
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
};
} // namespace ShaderTests

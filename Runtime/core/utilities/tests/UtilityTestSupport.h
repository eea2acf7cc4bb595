#pragma once
// Fixtures shared by the utility tests: a scratch folder that is removed
// afterwards, and a capture of the log report that keeps stdout quiet.

#include "Runtime/core/utilities/LogReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport
{
struct LoggedEntry
{
    std::string message;
    int type;
};

inline std::vector<LoggedEntry>& Logged()
{
    static std::vector<LoggedEntry> entries;
    return entries;
}

/// Captures every report made while it lives; nothing reaches stdout.
class LogCapture
{
public:
    LogCapture()
    {
        Logged().clear();
        SetPrintHook([](int, const char*, va_list) { return 0; });
        SetConsoleLogHook([](const char* message, const char*, int type) {
            Logged().push_back({message, type});
        }, true);
    }
    ~LogCapture()
    {
        SetConsoleLogHook(nullptr, false);
        SetPrintHook(nullptr);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LoggedEntry>& Entries() const { return Logged(); }
    size_t Count() const { return Logged().size(); }
    void Clear() { Logged().clear(); }
    /// True when some report's message contains the text.
    bool Contains(const std::string& text) const
    {
        for (const LoggedEntry& entry : Logged())
        {
            if (entry.message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
};

/// A fresh folder under the system's temporary folder, removed with all its
/// content by `rm -r`-like code that does not depend on the code under test.
class TempFolder
{
public:
    TempFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/velto-util-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (mkdtemp(buffer.data()))
            m_Path = buffer.data();
    }
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

/// Writes text to a file (plain stdio, independent of the code under test).
inline void WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}
} // namespace testsupport

#pragma once
// Fixtures of the serialization tests: a capture of the log report (message and
// mode, nothing reaches stdout) and a scratch folder removed afterwards.

#include "Runtime/core/utilities/LogReport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace serializetest
{
// The tail of the message the engine logs for a damaged serialized file.
inline constexpr const char* kCorrupted = "is corrupted! Remove it and launch velto again!";

struct Report
{
    std::string message;
    int mode;
};

inline std::vector<Report>& Reports()
{
    static std::vector<Report> reports;
    return reports;
}

class LogCapture
{
public:
    LogCapture()
    {
        Reports().clear();
        SetPrintHook([](int, const char*, va_list) { return 0; });
        SetLogPreprocessHook([](const std::string& message, std::string&, std::string&, int, std::string&, int&,
                                int mode, int) { Reports().push_back({message, mode}); });
    }
    ~LogCapture()
    {
        SetLogPreprocessHook(nullptr);
        SetPrintHook(nullptr);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t Count() const { return Reports().size(); }
    /// Reports whose message contains the text.
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const Report& report : Reports())
            count += report.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    const std::vector<Report>& All() const { return Reports(); }
    void Clear() { Reports().clear(); }
};

class ScratchFolder
{
public:
    ScratchFolder()
    {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_Path = std::filesystem::temp_directory_path() /
                 ("velto_serialize_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    std::string File(const std::string& name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};
} // namespace serializetest

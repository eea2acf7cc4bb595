#pragma once
// Stand-in for the crash-reporting package: one crash report as a report file
// holds it, and the reading back of such a file. The file is text: a header
// line, then one "key: value" line per field, so that a dying process can
// write it with plain system calls. Unknown keys are skipped, which keeps the
// files of newer writers readable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HostCrashReporter
{
/// The first line of every report file.
constexpr std::string_view kCrashReportHeader = "VeltoCrashReport 1";

struct CrashReport
{
    /// Seconds since 1970 of the crash; absent when the writer did not know.
    std::optional<double> timestamp;
    std::string processName;
    int64_t processID = 0;
    std::string hardwareModel;
    std::string operatingSystemVersion;
    /// The signal that ended the process ("SIGSEGV") and its number.
    std::string signalName;
    int signalNumber = 0;
    uint64_t faultAddress = 0;
    /// The uncaught exception that caused the crash, when there was one.
    std::string exceptionName;
    std::string exceptionReason;
    /// The crashed thread's frames, innermost first.
    std::vector<std::string> frames;
};

/// One "key: value" line of a report file, the value escaped so that it stays
/// on its line.
std::string EncodeCrashReportLine(std::string_view key, std::string_view value);
/// The report as a report file's text.
std::string EncodeCrashReport(const CrashReport& report);
/// Reads a report file's text. False, with the report left as it was, when
/// the text is not a whole report: a wrong header, a line without a key, a
/// number that does not parse.
bool DecodeCrashReport(std::string_view data, CrashReport& report);
} // namespace HostCrashReporter

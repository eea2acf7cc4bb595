/*
 * Renders a report as text for reading: padded label lines, a paragraph on the uncaught exception
 * if there was one, then the numbered frames. A value that is missing or cannot be shown travels
 * as an empty string, and the function that writes a labelled line turns that into "Unknown".
 */
#include "Host/CrashReporter/CrashReportTextFormatter.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace HostCrashReporter
{
namespace
{
// The label is padded to 21 columns so that the values line up: "Hardware Model:" has 15
// characters and gets six spaces.
void AppendField(std::string& text, const char* label, const std::string& value)
{
    char padded[32];
    std::snprintf(padded, sizeof(padded), "%-21s", label);
    text += padded;
    text += value.empty() ? "Unknown" : value;
    text += '\n';
}

std::string FormatDate(const std::optional<double>& timestamp)
{
    if (!timestamp || *timestamp < 0.0 || *timestamp > 253402300799.0)
        return std::string();
    const double whole = std::floor(*timestamp);
    const time_t seconds = static_cast<time_t>(whole);
    // The fraction is cut, not rounded, so it stays within 0 to 999: .9996 gives 999, where
    // rounding would give 1000 and need a carry into the seconds.
    const int milliseconds = static_cast<int>((*timestamp - whole) * 1000.0);
    std::tm utc {};
    if (gmtime_r(&seconds, &utc) == nullptr)
        return std::string();
    char date[64];
    std::snprintf(date, sizeof(date), "%04d-%02d-%02d %02d:%02d:%02d.%03d +0000", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, milliseconds);
    return date;
}
} // namespace

std::string FormatCrashReport(const CrashReport& report, int format)
{
    if (format != kCrashReportTextFormatiOS)
        return std::string();
    std::string text;
    AppendField(text, "Hardware Model:", report.hardwareModel);
    // The brackets and number are always there, so an empty process name shows as " [7]" and not
    // as "Unknown".
    AppendField(text, "Process:", report.processName + " [" + std::to_string(report.processID) + "]");
    AppendField(text, "OS Version:", report.operatingSystemVersion);
    AppendField(text, "Date/Time:", FormatDate(report.timestamp));
    text += '\n';
    AppendField(text, "Exception Type:", report.signalName);
    char codes[64];
    std::snprintf(codes, sizeof(codes), "#%d at 0x%" PRIx64, report.signalNumber, report.faultAddress);
    AppendField(text, "Exception Codes:", codes);
    // The name decides whether the paragraph appears; a reason without a name is not printed.
    if (!report.exceptionName.empty())
    {
        text += "\nApplication Specific Information:\n*** Terminating app due to uncaught exception '";
        text += report.exceptionName + "', reason: '" + report.exceptionReason + "'\n";
    }
    text += "\nThread 0 Crashed:\n";
    for (size_t i = 0; i < report.frames.size(); ++i)
    {
        char index[32];
        std::snprintf(index, sizeof(index), "%-4zu", i);
        text += index;
        text += report.frames[i];
        text += '\n';
    }
    return text;
}
} // namespace HostCrashReporter

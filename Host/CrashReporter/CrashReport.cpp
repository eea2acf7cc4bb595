/*
 * Turns a crash report into the text of a report file and back. Encoding writes the header and
 * then one escaped line per field; decoding walks the lines, undoes the escaping and passes each
 * key and value to one dispatcher that fills the report. The key names are plain literals on both
 * sides, so a key changed in the encoder must change in the dispatcher too. Decoding fills a local
 * report and moves it to the caller only at the end, so a failure halfway leaves the caller's
 * report alone.
 */
#include "Host/CrashReporter/CrashReport.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace HostCrashReporter
{
namespace
{
// A value stays on its line: backslashes and line breaks are escaped.
std::string Escape(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (char c : value)
    {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

// Undoes Escape in a single pass, so a pair of backslashes is used up together: the characters a,
// \, \, n come back as a, \, n and not as a line break. On failure out keeps the part decoded so
// far.
bool Unescape(std::string_view value, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] != '\\')
        {
            out += value[i];
            continue;
        }
        // Moves on to the character that names the escape; a backslash at the very end has none.
        if (++i == value.size())
            return false;
        switch (value[i])
        {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

void AppendLine(std::string& text, const char* key, std::string_view value)
{
    text += EncodeCrashReportLine(key, value);
}

// The whole text must be the number: no sign games, nothing after it.
bool ParseSigned(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would otherwise look like a failed parse.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& value)
{
    // strtoull takes a minus sign and wraps the result, so "-1" would come back as the largest
    // value.
    if (text.empty() || text[0] == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose: "0x10" gives 16, "010" gives 8 and "10" gives 10. The
    // encoder's "0x" address depends on this.
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

bool ParseSeconds(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    // strtod also accepts "inf" and "nan", which the finite check turns away.
    if (errno != 0 || *end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Stores one decoded line in the report. A key that matches no branch falls through to true and is
// ignored. A repeated key overwrites the earlier value, except "frame", which appends and so keeps
// the order of the lines. Only the number fields can fail.
bool ApplyField(std::string_view key, const std::string& value, CrashReport& report)
{
    if (key == "timestamp")
    {
        double seconds = 0.0;
        if (!ParseSeconds(value, seconds))
            return false;
        report.timestamp = seconds;
    }
    else if (key == "process")
        report.processName = value;
    else if (key == "pid")
        return ParseSigned(value, report.processID);
    else if (key == "model")
        report.hardwareModel = value;
    else if (key == "os")
        report.operatingSystemVersion = value;
    else if (key == "signal")
        report.signalName = value;
    else if (key == "signal-number")
    {
        int64_t number = 0;
        // The range is checked while the number still has 64 bits, so the cast to int below cannot
        // cut it.
        if (!ParseSigned(value, number) || number < 0 || number > 1024)
            return false;
        report.signalNumber = static_cast<int>(number);
    }
    else if (key == "address")
        return ParseUnsigned(value, report.faultAddress);
    else if (key == "exception")
        report.exceptionName = value;
    else if (key == "reason")
        report.exceptionReason = value;
    else if (key == "frame")
        report.frames.push_back(value);
    return true;
}
} // namespace

std::string EncodeCrashReportLine(std::string_view key, std::string_view value)
{
    std::string line(key);
    line += ": ";
    line += Escape(value);
    line += '\n';
    return line;
}

std::string EncodeCrashReport(const CrashReport& report)
{
    std::string text(kCrashReportHeader);
    text += '\n';
    // An unknown time writes no line at all, which decodes to an absent timestamp again instead of
    // zero.
    if (report.timestamp)
    {
        char seconds[64];
        std::snprintf(seconds, sizeof(seconds), "%.3f", *report.timestamp);
        AppendLine(text, "timestamp", seconds);
    }
    AppendLine(text, "process", report.processName);
    AppendLine(text, "pid", std::to_string(report.processID));
    AppendLine(text, "model", report.hardwareModel);
    AppendLine(text, "os", report.operatingSystemVersion);
    AppendLine(text, "signal", report.signalName);
    AppendLine(text, "signal-number", std::to_string(report.signalNumber));
    char address[32];
    // Zero-padded to sixteen hex digits: 0x1f becomes 0x000000000000001f.
    std::snprintf(address, sizeof(address), "0x%016" PRIx64, report.faultAddress);
    AppendLine(text, "address", address);
    if (!report.exceptionName.empty())
        AppendLine(text, "exception", report.exceptionName);
    if (!report.exceptionReason.empty())
        AppendLine(text, "reason", report.exceptionReason);
    for (const std::string& frame : report.frames)
        AppendLine(text, "frame", frame);
    return text;
}

bool DecodeCrashReport(std::string_view data, CrashReport& report)
{
    // Without a line break headerEnd is npos and substr takes the whole text, so a header alone
    // decodes as a report with default fields.
    const size_t headerEnd = data.find('\n');
    if (data.substr(0, headerEnd) != kCrashReportHeader)
        return false;
    CrashReport decoded;
    size_t start = headerEnd == std::string_view::npos ? data.size() : headerEnd + 1;
    std::string value;
    while (start < data.size())
    {
        size_t end = data.find('\n', start);
        if (end == std::string_view::npos)
            end = data.size();
        const std::string_view line = data.substr(start, end - start);
        // After a last line without a line break this is one past the size, which the loop
        // condition also treats as the end.
        start = end + 1;
        if (line.empty())
            continue;
        // "key: value", or "key:" for an empty value.
        const size_t colon = line.find(':');
        // The split is at the first colon, so a value may hold more of them.
        if (colon == std::string_view::npos || colon == 0)
            return false;
        std::string_view rest = line.substr(colon + 1);
        if (!rest.empty() && rest.front() != ' ')
            return false;
        // Only the one separating space goes; "reason:  x" with two spaces gives " x", which keeps
        // a value's own leading space.
        if (!rest.empty())
            rest.remove_prefix(1);
        if (!Unescape(rest, value))
            return false;
        if (!ApplyField(line.substr(0, colon), value, decoded))
            return false;
    }
    report = std::move(decoded);
    return true;
}
} // namespace HostCrashReporter

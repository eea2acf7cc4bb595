#pragma once
// The crash-reporter stand-in's rendering of a report as text for people.

#include "Host/CrashReporter/CrashReport.h"

#include <string>

namespace HostCrashReporter
{
enum CrashReportTextFormat
{
    /// The layout of the platform's own crash logs.
    kCrashReportTextFormatiOS = 0,
};

/// The report in that format; empty for a format this formatter does not know.
std::string FormatCrashReport(const CrashReport& report, int format);
} // namespace HostCrashReporter

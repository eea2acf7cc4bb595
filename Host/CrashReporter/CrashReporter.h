#pragma once
// The crash-reporter stand-in itself: while enabled, a fatal signal writes a
// minimal report (time, process, device, signal, fault address) into the
// report folder before the signal ends the process as it would have. A
// report is written under a temporary name (".tmp") and renamed when whole,
// so a reader never sees half a report.

#include "Host/CrashReporter/CrashReport.h"

#include <string>

namespace HostCrashReporter
{
struct CrashReporterConfig
{
    /// The report folder; made when it is missing (not its parents).
    std::string folder;
    std::string processName;
    std::string hardwareModel;
    std::string operatingSystemVersion;
};

/// Catches SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and SIGTRAP, on an
/// alternate stack so that a stack overflow is reported too. False when the
/// folder cannot be made or its path is too long; nothing is installed then.
/// Enabling again replaces the configuration.
bool EnableCrashReporter(const CrashReporterConfig& config);
/// Puts back the handlers that were there before.
void DisableCrashReporter();
bool IsCrashReporterEnabled();

/// Writes the report into the folder under a new name of the form
/// "crash-<seconds>-<pid>-<n>.report"; that name, or empty on failure.
std::string WriteCrashReport(const std::string& folder, const CrashReport& report);
} // namespace HostCrashReporter

// The crash-report reader on arbitrary bytes, and every text form of what it reads.

#include "Host/CrashReporter/CrashReport.h"
#include "Host/CrashReporter/CrashReportTextFormatter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace HostCrashReporter;
    CrashReport report;
    if (!DecodeCrashReport(std::string_view(reinterpret_cast<const char*>(data), size), report))
        return 0;
    FormatCrashReport(report, kCrashReportTextFormatiOS);
    EncodeCrashReport(report);
    return 0;
}

#include "Runtime/platform/ios/app/CrashReports.h"

#include "Host/CrashReporter/CrashReport.h"
#include "Host/CrashReporter/CrashReportTextFormatter.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <cmath>
#include <set>

namespace
{
constexpr const char* kCrashReportFolderName = "CrashReports";

/// folder/name for a name a script gave; false (reported) when the name
/// would leave the folder or there is no folder.
bool ReportPath(const std::string& name, std::string& path)
{
    const std::string folder = CrashReports::GetFolder();
    if (folder.empty())
    {
        ErrorString("There is no caches folder for the crash reports");
        return false;
    }
    // A report is a file of the folder itself: a name with a folder part is
    // no report's, whether or not it stays inside.
    if (name.find('/') != std::string::npos)
    {
        ErrorString("Refusing a crash report name with a folder part: " + name);
        return false;
    }
    return JoinPathSafe(folder, name, path);
}
} // namespace

namespace CrashReports
{
std::string GetFolder()
{
    const std::string caches = GetCachesFolder();
    return caches.empty() ? std::string() : JoinPath(caches, kCrashReportFolderName);
}

std::vector<std::string> GetReports()
{
    std::vector<std::string> names;
    const std::string folder = GetFolder();
    std::set<std::string> entries;
    if (folder.empty() || !ListDirectory(folder, entries))
        return names;
    names.reserve(entries.size());
    for (const std::string& entry : entries)
        names.push_back(GetFileNamePart(entry));
    return names;
}

bool GetReportData(const std::string& name, double& time, std::string& text)
{
    std::string path;
    if (!ReportPath(name, path))
        return false;
    std::string data;
    HostCrashReporter::CrashReport report;
    if (!FileExists(path) || !ReadFileToString(path, data) || !HostCrashReporter::DecodeCrashReport(data, report))
    {
        PrintConsole("CrashReporter: failed to init crash report\n");
        return false;
    }
    text = HostCrashReporter::FormatCrashReport(report, HostCrashReporter::kCrashReportTextFormatiOS);
    time = report.timestamp ? std::trunc(*report.timestamp) : 0.0;
    return true;
}

bool RemoveReport(const std::string& name)
{
    std::string path;
    if (!ReportPath(name, path))
        return false;
    if (!FileExists(path) && !DirectoryExists(path))
        return false;
    return RemovePath(path);
}
} // namespace CrashReports

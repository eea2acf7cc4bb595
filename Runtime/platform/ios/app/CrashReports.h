#pragma once
// The crash reports of earlier runs, as scripts read and remove them: the
// files the crash reporter wrote into "CrashReports" under the caches
// folder. A report's name is its file name; a name from a script never
// reaches a file outside that folder, and one with a folder part ("/") is
// refused. Main thread.

#include <string>
#include <vector>

namespace CrashReports
{
/// The report folder: "CrashReports" under the caches folder; empty when
/// there is no caches folder.
std::string GetFolder();
/// The names of the folder's reports, in name order; empty without a folder.
/// Hidden files and reports still being written (".tmp") are not listed.
std::vector<std::string> GetReports();
/// The report's text (the crash reporter's text format 0) and the seconds
/// since 1970 of its time stamp, the fraction cut off (0 without one). False,
/// with both outputs left as they were, for a name that leaves the folder and
/// for a file the crash reporter cannot read ("CrashReporter: failed to init
/// crash report" on the console).
bool GetReportData(const std::string& name, double& time, std::string& text);
/// Removes the report (a folder of that name with everything in it); false
/// when there is none or the name leaves the folder.
bool RemoveReport(const std::string& name);
} // namespace CrashReports

/*
 * Turns a fault in a source into one log entry whose text and place both carry the source's path
 * and line. An object's fault first has its line looked up by JSON pointer, then takes the same
 * way to the log as a fault of the whole file.
 */
#include "DataBuilder/DataBuildReport.h"

#include "Runtime/core/utilities/LogReport.h"

int SourceFieldLine(const DataSourceFile& file, const DataSourceObject& object, const std::string& field)
{
    // index is the object's place in the source's array, not its localID: index 3 gives
    // "/objects/3".
    const std::string objectPointer = "/objects/" + std::to_string(object.index);
    if (field.empty())
        return file.lines.LineOf(objectPointer);
    return file.lines.LineOf(DataSourceLines::FieldPointer(objectPointer + "/fields", field));
}

namespace
{
void ReportAt(const std::string& sourcePath, int line, const std::string& what, int mode)
{
    const std::string place = line > 0 ? sourcePath + ":" + std::to_string(line) : sourcePath;
    ReportLogEntry((place + ": " + what).c_str(), 0, sourcePath.c_str(), line, mode);
}

void ReportAtObject(const DataSourceFile& file, const DataSourceObject& object, const std::string& field,
                    const std::string& what, const std::string& className, int mode)
{
    // An empty className falls back to the class the source gives.
    ReportAt(file.sourcePath, SourceFieldLine(file, object, field),
             FormatString("object %d (%s): %s", object.localID,
                          (className.empty() ? object.className : className).c_str(), what.c_str()),
             mode);
}
} // namespace

void ReportSourceError(const std::string& sourcePath, int line, const std::string& what)
{
    ReportAt(sourcePath, line, what, kLogModeError);
}

void ReportSourceObjectError(const DataSourceFile& file, const DataSourceObject& object, const std::string& field,
                             const std::string& what, const std::string& className)
{
    ReportAtObject(file, object, field, what, className, kLogModeError);
}

void ReportSourceObjectWarning(const DataSourceFile& file, const DataSourceObject& object, const std::string& field,
                               const std::string& what)
{
    ReportAtObject(file, object, field, what, std::string(), kLogModeWarning);
}

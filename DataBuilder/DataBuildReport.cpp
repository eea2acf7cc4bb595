#include "DataBuilder/DataBuildReport.h"

#include "Runtime/core/utilities/LogReport.h"

int SourceFieldLine(const DataSourceFile& file, const DataSourceObject& object, const std::string& field)
{
    const std::string objectPointer = "/objects/" + std::to_string(object.index);
    if (field.empty())
        return file.lines.LineOf(objectPointer);
    return file.lines.LineOf(DataSourceLines::FieldPointer(objectPointer + "/fields", field));
}

void ReportSourceError(const std::string& sourcePath, int line, const std::string& what)
{
    const std::string place = line > 0 ? sourcePath + ":" + std::to_string(line) : sourcePath;
    ReportLogEntry((place + ": " + what).c_str(), 0, sourcePath.c_str(), line, kLogModeError);
}

void ReportSourceObjectError(const DataSourceFile& file, const DataSourceObject& object, const std::string& field,
                             const std::string& what, const std::string& className)
{
    ReportSourceError(file.sourcePath, SourceFieldLine(file, object, field),
                      FormatString("object %d (%s): %s", object.localID,
                                   (className.empty() ? object.className : className).c_str(), what.c_str()));
}

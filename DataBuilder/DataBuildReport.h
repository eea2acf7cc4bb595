#pragma once
// The builder's messages say where in a source the fault is, as a
// compiler's do: "mainData.json:107: object 103 (Transform): m_Father: ...".
// They go through the log report with the source's path and line as their
// place, so none of them is about the builder's own code.

#include "DataBuilder/DataSource.h"

#include <string>

/// The line of a field of an object ("m_Children[1]", "m_LocalPosition.x");
/// an empty field, or one the source does not give, is the object's line.
int SourceFieldLine(const DataSourceFile& file, const DataSourceObject& object, const std::string& field);

/// A fault of a source file; line 0 for the file as a whole.
void ReportSourceError(const std::string& sourcePath, int line, const std::string& what);
/// "<source>:<line of field>: object <id> (<class>): <what>"; the class is
/// named as the caller gives it ("MonoBehaviour SceneTests.Probe").
void ReportSourceObjectError(const DataSourceFile& file, const DataSourceObject& object, const std::string& field,
                             const std::string& what, const std::string& className = std::string());
/// The same place and words for what the builder mends and builds anyway.
void ReportSourceObjectWarning(const DataSourceFile& file, const DataSourceObject& object, const std::string& field,
                               const std::string& what);

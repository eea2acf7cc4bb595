#pragma once
// What the builder refuses after every object is made and filled, before
// anything is written: sources that would build but that the player would
// refuse, repair or trip over.
//
// - The hierarchy, by the loading check the player runs (LoadedHierarchyCheck.h):
//   links returned both ways, component entries of their objects' classes,
//   no parent cycles.
// - The global managers: the five the player preloads from "mainData"
//   (player settings, input manager, build settings, graphics settings,
//   quality settings) are there, none is given twice, and none lies in
//   another file (only mainData's are loaded).
// - Every level the build settings list after the first has its file,
//   "level0" for level 1 and so on.
// - The sprite toolkit's collection stubs load a collection for each of
//   their identifiers (SpriteCollectionStubCheck.h).

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class Object;
struct DataSourceFile;
struct DataSourceObject;

/// One object the run made, with the source it was made from.
struct BuiltSourceObject
{
    Object* object;
    const DataSourceFile* file;
    const DataSourceObject* source;
};

/// The scripting manager's assembly list, checked before any is loaded: the
/// engine module first, then the editor's entry, which the player never
/// loads; the script assemblies from the third on. False, reported, when not.
bool CheckAssemblyNameList(const DataSourceFile& file, const DataSourceObject& source,
                           const std::vector<std::string>& names);

/// The first field of an object's merged fields outside the range its class
/// takes (the table in DataBuildChecks.cpp, a row a field), as its field
/// name and the fault; both empty when none is. Checked before the fields are
/// read, since reading repairs some of them.
void CheckFieldRanges(int classID, const nlohmann::json& fields, std::string& field, std::string& fault);

/// What reading the fields refused, as the fault; empty when the object took
/// them all. A Texture2D whose image data does not fit its sizes is left
/// without pixels by the read, and the player could only say it had none.
std::string CheckReadFields(const Object& object, const nlohmann::json& fields);

/// False when anything is wrong; every fault is reported with its source
/// file, line, object and field. files: every source of the run.
bool CheckBuiltObjects(const std::vector<const DataSourceFile*>& files, const std::vector<BuiltSourceObject>& objects);

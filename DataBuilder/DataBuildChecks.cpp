/*
 * Refuses source data that could be built but would not work in the player, and ties the faults to
 * the sources they come from. The assembly list, the field ranges and the outcome of reading are
 * checked one object at a time through separate calls. CheckBuiltObjects then looks at the whole
 * run, because links, manager counts and level files can only be judged across objects and files.
 * The range and read checks hand their fault back as text for the caller to report; the others
 * report by themselves and return false.
 */
#include "DataBuilder/DataBuildChecks.h"

#include "DataBuilder/DataBuildReport.h"
#include "DataBuilder/SpriteCollectionStubCheck.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/LoadedHierarchyCheck.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <map>
#include <set>
#include <unordered_map>

namespace
{
// CheckGlobalManagers turns these names into class IDs and demands one object of each, but only
// when the run has a main data file.
const char* const kPreloadedManagers[] = {"PlayerSettings", "InputManager", "BuildSettings", "GraphicsSettings",
                                          "QualitySettings"};
const char kEditorAssemblyName[] = "VeltoEditor.dll";

/// Integer fields whose type holds more than their class takes. A level
/// of 4 to 255 fits the byte of m_MeshCompression, but the compression has
/// no bits for it: every vertex would collapse to its range's minimum.
/// A terrain's splat maps are sized from their stored sides at the awake
/// (the player would clamp them; the source means something else).
/// A module adds its fields here.
struct FieldRange
{
    // Classes derived from this one are held to the row as well.
    int classID;
    /// A field of the object, or of a member structure as "member.field".
    const char* field;
    // Both bounds are inclusive. The maximum must not be negative, since CheckFieldRanges casts it
    // to unsigned for the comparison.
    long long minimum;
    long long maximum;
    const char* meaning;
};
const FieldRange kFieldRanges[] = {
    {ClassID(Mesh), "m_MeshCompression", 0, 3, "0 (none) to 3 (high)"},
    {ClassID(TerrainData), "m_SplatDatabase.m_AlphamapResolution", SplatDatabase::kMinSplatResolution,
     SplatDatabase::kMaxSplatResolution, "16 to 2048 texels a side"},
    {ClassID(TerrainData), "m_SplatDatabase.m_BaseMapResolution", SplatDatabase::kMinSplatResolution,
     SplatDatabase::kMaxSplatResolution, "16 to 2048 texels a side"},
};

/// The value at a dotted field path, or null when a step is missing.
const nlohmann::json* FindFieldPath(const nlohmann::json& fields, const std::string& path)
{
    // Walks one step per dot. For "m_SplatDatabase.m_BaseMapResolution" the first pass finds the
    // dot at 15 and looks up "m_SplatDatabase"; the second starts at 16, finds no further dot and
    // returns the value of "m_BaseMapResolution".
    const nlohmann::json* at = &fields;
    size_t start = 0;
    for (;;)
    {
        // The object test has to come before the lookup: a path that runs into a number, text or
        // array ends as null, just like a missing key.
        const size_t dot = path.find('.', start);
        if (!at->is_object())
            return nullptr;
        const auto step = at->find(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (step == at->end())
            return nullptr;
        at = &*step;
        if (dot == std::string::npos)
            return at;
        start = dot + 1;
    }
}

/// The run's objects as the hierarchy check sees them; its reports are the
/// builder's, located in the sources.
class SourceObjects : public LoadedHierarchyCheck::Objects
{
public:
    // The map keeps pointers into the given vector, so the vector must outlive this object and
    // must not be resized meanwhile.
    explicit SourceObjects(const std::vector<BuiltSourceObject>& objects)
    {
        for (const BuiltSourceObject& built : objects)
            m_ByID[built.object->GetInstanceID()] = &built;
    }

    // Null for an ID that this run did not make.
    Object* Find(int instanceID) override
    {
        const BuiltSourceObject* built = FindBuilt(instanceID);
        return built != nullptr ? built->object : nullptr;
    }
    bool Locate(const Object& object, std::string& file, int& pathID) override
    {
        const BuiltSourceObject* built = FindBuilt(object.GetInstanceID());
        if (built == nullptr)
            return false;
        file = built->file->fileName;
        pathID = built->source->localID;
        return true;
    }
    // The field name is repeated in the message text. A report on an object outside the run is
    // dropped, since there is no source to locate it in.
    void Report(const Object& object, const std::string& field, const std::string& fault, const std::string&) override
    {
        const BuiltSourceObject* built = FindBuilt(object.GetInstanceID());
        if (built != nullptr)
            ReportSourceObjectError(*built->file, *built->source, field, field + ": " + fault);
    }

private:
    const BuiltSourceObject* FindBuilt(int instanceID) const
    {
        const std::unordered_map<int, const BuiltSourceObject*>::const_iterator found = m_ByID.find(instanceID);
        return found != m_ByID.end() ? found->second : nullptr;
    }

    std::unordered_map<int, const BuiltSourceObject*> m_ByID;
};

bool IsGlobalManagerClass(int classID)
{
    return IsDerivedFrom(classID, ClassID(GlobalGameManager));
}

// Works in two passes: the first refuses misplaced and repeated managers and notes which classes
// mainData holds, the second looks for the preloaded ones among those.
bool CheckGlobalManagers(const DataSourceFile* mainData, const std::vector<BuiltSourceObject>& objects)
{
    bool ok = true;
    std::map<int, const BuiltSourceObject*> firstOfClass;
    for (const BuiltSourceObject& built : objects)
    {
        const int classID = built.object->GetClassID();
        if (!IsGlobalManagerClass(classID))
            continue;
        // A misplaced manager is not entered in firstOfClass. A "QualitySettings" in another file
        // is therefore reported here, and again below as missing if mainData has none of its own.
        if (built.file->fileName != BuildSettings::kMainDataFileName)
        {
            ReportSourceObjectError(*built.file, *built.source, std::string(),
                                    "a global manager is only loaded from \"mainData\"; move it there");
            ok = false;
            continue;
        }
        // emplace leaves an existing entry alone, so a second and a third object of a class are
        // both reported against the first one's ID.
        const auto [first, isFirst] = firstOfClass.emplace(classID, &built);
        if (!isFirst)
        {
            ReportSourceObjectError(*built.file, *built.source, std::string(),
                                    FormatString("object %d is a %s already; mainData holds one of each manager",
                                                 first->second->source->localID, built.source->className.c_str()));
            ok = false;
        }
    }
    // Sources without a main data file (a bundle, a level of its own) need no managers.
    if (mainData == nullptr)
        return ok;
    for (const char* className : kPreloadedManagers)
    {
        const int classID = Object::GetClassIDByName(className);
        if (firstOfClass.count(classID) != 0)
            continue;
        // There is no object to point at, so the report names the main data source as a whole,
        // with 0 in place of a line.
        ReportSourceError(mainData->sourcePath, 0,
                          FormatString("mainData has no %s (class %d): the player cannot start without one; add "
                                       "{\"id\": N, \"class\": \"%s\"} to its objects",
                                       className, classID, className));
        ok = false;
    }
    return ok;
}

bool CheckLevelFiles(const BuiltSourceObject& built, const BuildSettings& settings,
                     const std::set<std::string>& fileNames)
{
    bool ok = true;
    // Starts at 1 because the first level has no level file of its own to look for. With three
    // levels listed, indexes 1 and 2 are checked, which need "level0" and "level1".
    for (int index = 1; index < settings.GetLevelCount(); ++index)
    {
        const std::string levelFile = BuildSettings::LevelFileNameOf(index);
        if (fileNames.count(levelFile) != 0)
            continue;
        ReportSourceObjectError(*built.file, *built.source, FormatString("levels[%d]", index),
                                FormatString("levels[%d] (\"%s\") is loaded from the file \"%s\", which no source "
                                             "makes (a source with \"file\": \"%s\")",
                                             index, settings.levels[static_cast<size_t>(index)].c_str(),
                                             levelFile.c_str(), levelFile.c_str()));
        ok = false;
    }
    return ok;
}
} // namespace

bool CheckAssemblyNameList(const DataSourceFile& file, const DataSourceObject& source,
                           const std::vector<std::string>& names)
{
    bool ok = true;
    // The empty test must come first, as it keeps the index on its right within the list.
    if (names.empty() || names[MonoManager::kEngineAssembly] != MonoManager::kEngineAssemblyName)
    {
        ReportSourceObjectError(file, source, "m_AssemblyNames[0]",
                                FormatString("m_AssemblyNames must begin with the engine module \"%s\"",
                                             MonoManager::kEngineAssemblyName));
        ok = false;
    }
    // A list that stops before the editor's entry passes. One with "Game.dll" in second place is
    // refused, and the message spells out the corrected start: the engine module,
    // "VeltoEditor.dll", then "Game.dll". Both faults of a list can be reported in one call.
    if (names.size() > MonoManager::kEditorAssembly && names[MonoManager::kEditorAssembly] != kEditorAssemblyName)
    {
        const std::string& named = names[MonoManager::kEditorAssembly];
        ReportSourceObjectError(
            file, source, "m_AssemblyNames[1]",
            FormatString("m_AssemblyNames[1] is \"%s\", but the player never loads the second entry (it is the "
                         "editor's, \"%s\"); list the script assemblies from the third on: [\"%s\", \"%s\", \"%s\"]",
                         named.c_str(), kEditorAssemblyName, MonoManager::kEngineAssemblyName, kEditorAssemblyName,
                         named.c_str()));
        ok = false;
    }
    return ok;
}

// Stops at the first row that fails, so with several fields out of range the table's order decides
// which one is named.
void CheckFieldRanges(int classID, const nlohmann::json& fields, std::string& field, std::string& fault)
{
    field.clear();
    fault.clear();
    for (const FieldRange& range : kFieldRanges)
    {
        if (!IsDerivedFrom(classID, range.classID))
            continue;
        const nlohmann::json* value = FindFieldPath(fields, range.field);
        // Absent fields and values that are not integers are passed over, not refused; a
        // compression written as 2.0 is not judged here.
        if (value == nullptr || !value->is_number_integer())
            continue;
        // Unsigned past long long's range, a number is above every maximum.
        const bool inside = value->is_number_unsigned()
                                ? value->get<UInt64>() <= static_cast<UInt64>(range.maximum) &&
                                      value->get<long long>() >= range.minimum
                                : value->get<long long>() >= range.minimum && value->get<long long>() <= range.maximum;
        // A compression of 4 fails the upper bound and gives "m_MeshCompression is 4; it takes 0
        // (none) to 3 (high)". A value of -1 is stored as signed and fails the lower bound.
        if (!inside)
        {
            field = range.field;
            fault = FormatString("%s is %s; it takes %s", range.field, value->dump().c_str(), range.meaning);
            return;
        }
    }
}

// Has to run after the object has read its fields, because it compares what the source gave with
// what the texture kept. Objects of other classes give an empty result.
std::string CheckReadFields(const Object& object, const nlohmann::json& fields)
{
    if (const Texture2D* texture = dynamic_cast<const Texture2D*>(&object))
    {
        const nlohmann::json::const_iterator data = fields.find("image data");
        // Only a non-empty array counts as given, so a texture that declares no pixels is not
        // faulted for having none.
        const bool given = data != fields.end() && data->is_array() && !data->empty();
        if (given && texture->GetRawImageDataSize() == 0)
            return FormatString("\"image data\" holds %zu bytes, which do not fit its sizes and format (%dx%d, "
                                "format %d, %d images); nothing of it would reach the player",
                                data->size(), texture->GetDataWidth(), texture->GetDataHeight(),
                                static_cast<int>(texture->GetTextureFormat()), texture->GetImageCount());
    }
    return std::string();
}

// Expects the objects to be made and filled already, with file and source set in every entry,
// since the checks follow those pointers without testing them.
bool CheckBuiltObjects(const std::vector<const DataSourceFile*>& files, const std::vector<BuiltSourceObject>& objects)
{
    SourceObjects sources(objects);
    std::vector<Object*> batch;
    for (const BuiltSourceObject& built : objects)
        batch.push_back(built.object);
    std::set<std::string> fileNames;
    const DataSourceFile* mainData = nullptr;
    for (const DataSourceFile* file : files)
    {
        fileNames.insert(file->fileName);
        if (file->fileName == BuildSettings::kMainDataFileName)
            mainData = file;
    }
    bool ok = LoadedHierarchyCheck::Run(batch, sources) == 0;
    // The call stands to the left of "&& ok" so that it runs even after an earlier failure; the
    // other way round, the first fault would hide those of the later checks.
    ok = CheckGlobalManagers(mainData, objects) && ok;
    ok = CheckSpriteCollectionStubs(files) && ok;
    // Level files are compared with the names of all sources in the run, so a level's file may
    // come from any of them.
    for (const BuiltSourceObject& built : objects)
    {
        if (const BuildSettings* settings = dynamic_cast<const BuildSettings*>(built.object))
            ok = CheckLevelFiles(built, *settings, fileNames) && ok;
    }
    return ok;
}

/*
 * Follows each platform stub through the run's files to check that its identifiers lead to a
 * collection of the stub's own script. CheckSpriteCollectionStubs finds the stubs and the system
 * object; LoadsCollection then goes from a system entry to its resource, and from there to the
 * object that resource references. References are followed by Resolve, and an empty result at a
 * hop means the link is broken. The sources are only read, and checking goes on after a fault so
 * that later stubs are reported too.
 */
#include "DataBuilder/SpriteCollectionStubCheck.h"

#include "DataBuilder/DataBuildReport.h"
#include "DataBuilder/DataSource.h"

#include <string>

using nlohmann::json;

namespace
{
const char kSystemPath[] = "pix2d/system";
const char kResourcePrefix[] = "pix2d/res/";

// Keeps the file beside the object, because an {"id": N} found inside the object is looked up in
// that same file. The pointers are not owned, and both are null when nothing was found.
struct SourceRef
{
    const DataSourceFile* file = nullptr;
    const DataSourceObject* object = nullptr;
};

/// The object a reference field names: {"id": N} in the referring file,
/// {"file": name, "id": N} in the named one; empty when there is none.
SourceRef Resolve(const std::vector<const DataSourceFile*>& files, const DataSourceFile& from, const json& ref)
{
    SourceRef found;
    if (!ref.is_object() || !ref.contains("id") || !ref["id"].is_number_integer())
        return found;
    const DataSourceFile* file = &from;
    if (ref.contains("file"))
    {
        // Cleared first, so that a name no file carries gives an empty result instead of a search
        // in the referring file.
        file = nullptr;
        for (const DataSourceFile* candidate : files)
            if (ref["file"].is_string() && candidate->fileName == ref["file"].get<std::string>())
                file = candidate;
    }
    if (file == nullptr)
        return found;
    const int id = ref["id"].get<int>();
    for (const DataSourceObject& object : file->objects)
        if (object.localID == id)
            return SourceRef{file, &object};
    return found;
}

/// The script a MonoBehaviour runs, as the file name and id it resolves to.
bool SameScript(const std::vector<const DataSourceFile*>& files, const SourceRef& a, const SourceRef& b)
{
    const json* scriptA = a.object->fields.contains("m_Script") ? &a.object->fields["m_Script"] : nullptr;
    const json* scriptB = b.object->fields.contains("m_Script") ? &b.object->fields["m_Script"] : nullptr;
    if (scriptA == nullptr || scriptB == nullptr)
        return false;
    const SourceRef left = Resolve(files, *a.file, *scriptA);
    const SourceRef right = Resolve(files, *b.file, *scriptB);
    // Compared by address, so the same script object counts however the two references spell it.
    // The null test keeps two unresolved scripts from passing as equal.
    return left.object != nullptr && left.object == right.object;
}

/// The object the resources list at path: the ResourceManager's container entry.
SourceRef FindResource(const std::vector<const DataSourceFile*>& files, const std::string& path)
{
    for (const DataSourceFile* file : files)
        for (const DataSourceObject& object : file->objects)
        {
            if (object.className != "ResourceManager" || !object.fields.contains("m_Container") ||
                !object.fields["m_Container"].is_array())
                continue;
            // The first entry with this path decides, even when its reference resolves to nothing.
            for (const json& entry : object.fields["m_Container"])
                if (entry.is_object() && entry.value("first", json()) == path && entry.contains("second"))
                    return Resolve(files, *file, entry["second"]);
        }
    return SourceRef{};
}

/// Whether the system lists identifier with a resource that references a
/// collection of the stub's script.
bool LoadsCollection(const std::vector<const DataSourceFile*>& files, const SourceRef& system, const SourceRef& stub,
                     const std::string& identifier)
{
    const json& entries = system.object->fields.value("allResourceEntries", json());
    if (!entries.is_array())
        return false;
    for (const json& entry : entries)
    {
        // An entry that does not fit is passed over, not reported, so among several entries for
        // one identifier a single working one is enough.
        if (!entry.is_object() || entry.value("assetId", json()) != identifier ||
            !entry.value("resourceName", json()).is_string())
            continue;
        // A resourceName of "hero" is looked up as "pix2d/res/hero".
        const SourceRef resource = FindResource(files, kResourcePrefix + entry["resourceName"].get<std::string>());
        if (resource.object == nullptr || !resource.object->fields.contains("objectReference"))
            continue;
        const SourceRef collection = Resolve(files, *resource.file, resource.object->fields["objectReference"]);
        if (collection.object != nullptr && collection.object->className == "MonoBehaviour" &&
            SameScript(files, collection, stub))
            return true;
    }
    return false;
}
/// What the stub stands for in messages: a font when its script is the
/// toolkit's font class, else a collection.
const char* StubKind(const std::vector<const DataSourceFile*>& files, const DataSourceFile& file,
                     const DataSourceObject& stub)
{
    // The answer changes the wording of messages, not what is checked; a script that cannot be
    // resolved gives "collection".
    if (!stub.fields.contains("m_Script"))
        return "collection";
    const SourceRef script = Resolve(files, file, stub.fields["m_Script"]);
    const bool font = script.object != nullptr &&
                      script.object->fields.value("m_ClassName", json()) == json("Pix2dFontData");
    return font ? "font" : "collection";
}
} // namespace

bool CheckSpriteCollectionStubs(const std::vector<const DataSourceFile*>& files)
{
    bool ok = true;
    // Looked up at the first stub with usable identifiers and kept for the rest. The flag is
    // needed because a null object also stands for a system that was looked for and not found.
    SourceRef system;
    bool systemLooked = false;
    for (const DataSourceFile* file : files)
        for (const DataSourceObject& object : file->objects)
        {
            if (object.className != "MonoBehaviour" || object.fields.value("usesPlatformAssets", json()) != true)
                continue;
            const json& ids = object.fields.value("platformAssetIds", json());
            // One empty or non-string identifier spoils the list: ["a", ""] gets a single report
            // and its "a" is not looked up. Past this test each id is a string, which the loop
            // below relies on.
            bool named = ids.is_array() && !ids.empty();
            for (const json& id : named ? ids : json::array())
                named = named && id.is_string() && !id.get<std::string>().empty();
            const std::string kind = StubKind(files, *file, object);
            if (!named)
            {
                ReportSourceObjectError(*file, object, "platformAssetIds",
                                        "the " + kind + " stub has no platform asset identifier");
                ok = false;
                continue;
            }
            if (!systemLooked)
            {
                system = FindResource(files, kSystemPath);
                systemLooked = true;
            }
            for (const json& id : ids)
            {
                const std::string identifier = id.get<std::string>();
                // The null test has to come first, as LoadsCollection reads through system.object.
                // Without a system, each identifier is reported.
                if (system.object == nullptr || !LoadsCollection(files, system, SourceRef{file, &object}, identifier))
                {
                    ReportSourceObjectError(*file, object, "platformAssetIds",
                                            "the platform asset \"" + identifier +
                                                "\" has no entry in \"pix2d/system\" that loads a " + kind);
                    ok = false;
                }
            }
        }
    return ok;
}

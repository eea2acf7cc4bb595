/*
 * Turns an object's "skeletonData" entry into fields of that object and a new text asset holding
 * the skeleton document. ExpandSkeletonData calls ExpandEntry for each object with such an entry,
 * and ExpandEntry runs the checks of the document in turn. They share a SkeletonContext, which
 * reports faults and remembers that there was one, so most checks carry on and a single build can
 * list many faults. The slot names gathered from the document and the sprites gathered from the
 * collection are what the skins are checked against.
 */
#include "DataBuilder/SkeletonDataSource.h"

#include "DataBuilder/BuilderFileRead.h"
#include "DataBuilder/DataBuildReport.h"
#include "DataBuilder/KitSourceValues.h"
#include "DataBuilder/SkeletonKeysText.h"

#include "Host/Foundation/JSONNestingLimit.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

using nlohmann::json;

namespace
{
/// The document's nesting is refused beyond this, as the kit's reader does.
constexpr int kMaxDocumentDepth = 256;

// The document's own key and kind words, looked up by the names this code uses for them. A name
// missing from the table, or one whose value is not a string, throws.
struct SkeletonWords
{
    json keys, kinds;

    const std::string& Key(const char* name) const { return keys.at(name).get_ref<const std::string&>(); }
    const std::string& Kind(const char* name) const { return kinds.at(name).get_ref<const std::string&>(); }
};

// The table is parsed once, on the first call, and lives until the program ends, so the string
// references handed out by Key and Kind stay valid.
const SkeletonWords& Words()
{
    static const SkeletonWords words = [] {
        const json table = json::parse(kSkeletonKeysJson);
        return SkeletonWords{table.at("keys"), table.at("kinds")};
    }();
    return words;
}

// Holds references into the source file, so file.objects must not grow or be reordered while a
// context is alive.
struct SkeletonContext
{
    DataSourceFile& file;
    DataSourceObject& object;
    std::string document;
    // Goes from true to false and never back, so one test at the end covers all the checks before
    // it.
    bool ok = true;

    void Fail(const std::string& what)
    {
        ReportSourceObjectError(file, object, "skeletonData", what);
        ok = false;
    }
    /// A fault of the document, named with it.
    void FailDocument(const std::string& what) { Fail(document + ": " + what); }
};


/// The array at key, or an empty one when absent; null (with the fault
/// reported) when it is something else.
const json* ArrayAt(SkeletonContext& context, const json& document, const std::string& key, json& empty)
{
    // The caller lends the empty array, so the pointer returned for an absent key lives as long as
    // the caller's variable and can be looped over like a real list.
    const json::const_iterator value = document.find(key);
    if (value == document.end())
        return &empty;
    if (!value->is_array())
    {
        context.FailDocument("\"" + key + "\" must be an array");
        return nullptr;
    }
    return &*value;
}

// Gives an empty string for an entry that is no object, has no such key or holds something other
// than a string. Callers therefore treat all three as a missing name.
std::string NameOf(const json& entry, const std::string& nameKey)
{
    if (!entry.is_object())
        return std::string();
    const json::const_iterator name = entry.find(nameKey);
    return name != entry.end() && name->is_string() ? name->get<std::string>() : std::string();
}

/// The header the kit's reader takes its hash and version from: when the
/// document has one, it is an object whose "hash" and "version" are strings
/// (the reader reads both without a default).
void CheckHeader(SkeletonContext& context, const json& document)
{
    const SkeletonWords& w = Words();
    const json::const_iterator header = document.find(w.Key("Header"));
    if (header == document.end())
        return;
    if (!header->is_object())
    {
        context.FailDocument("\"" + w.Key("Header") + "\" must be an object");
        return;
    }
    // These are names in the word table, not the keys as the document spells them; both are
    // checked even when the first one fails.
    for (const char* key : {"Hash", "Version"})
    {
        const json::const_iterator value = header->find(w.Key(key));
        if (value == header->end() || !value->is_string())
            context.FailDocument("the header \"" + w.Key("Header") + "\" needs \"" + w.Key(key) + "\", a string");
    }
}

/// Bones after their parents; the bones of slots and IK entries exist.
void CheckBonesAndSlots(SkeletonContext& context, const json& document, std::set<std::string>& slotNames)
{
    const SkeletonWords& w = Words();
    json empty = json::array();
    std::set<std::string> bones;
    const json* boneList = ArrayAt(context, document, w.Key("Bones"), empty);
    if (boneList == nullptr)
        return;
    for (const json& bone : *boneList)
    {
        const std::string name = NameOf(bone, w.Key("Name"));
        if (name.empty())
        {
            context.FailDocument("a bone without a name");
            continue;
        }
        // A name that is not empty proves that the bone is an object, so it can be searched here.
        const json::const_iterator parent = bone.find(w.Key("Parent"));
        // The set holds just the bones already passed, so one lookup finds both faults. With the
        // list "hip" (parent "root"), "root", the set is still empty at "hip", which is reported
        // although "root" follows.
        if (parent != bone.end() && (!parent->is_string() || bones.count(parent->get<std::string>()) == 0))
            context.FailDocument("the bone \"" + name + "\" comes before its parent or its parent is missing: " +
                                 parent->dump());
        // A bone with a bad parent is still added, so the slots and IK entries that use it are not
        // reported as well.
        bones.insert(name);
    }
    const json* slots = ArrayAt(context, document, w.Key("Slots"), empty);
    // A slot list of the wrong type is null here and skips the loop, but the IK entries below are
    // still checked.
    for (size_t i = 0; slots != nullptr && i < slots->size(); ++i)
    {
        const json& slot = (*slots)[i];
        const std::string name = NameOf(slot, w.Key("Name"));
        const std::string bone = NameOf(slot, w.Key("Bone"));
        if (name.empty())
            context.FailDocument("slot " + std::to_string(i) + " has no name");
        else if (bones.count(bone) == 0)
            context.FailDocument("the slot \"" + name + "\" names a missing bone: \"" + bone + "\"");
        // Added even when its bone is missing, so that CheckSkins does not report the same slot
        // again.
        slotNames.insert(name);
    }
    const json* ik = ArrayAt(context, document, w.Key("Ik"), empty);
    for (size_t i = 0; ik != nullptr && i < ik->size(); ++i)
    {
        const json& entry = (*ik)[i];
        const std::string name = NameOf(entry, w.Key("Name"));
        const std::string target = NameOf(entry, w.Key("Target"));
        // A target that is absent or not a string comes back empty; bones without a name were
        // never added to the set, so it is reported here too.
        if (bones.count(target) == 0)
            context.FailDocument("the IK entry \"" + name + "\" names a missing target bone: \"" + target + "\"");
        const json::const_iterator list = entry.is_object() ? entry.find(w.Key("Bones")) : entry.end();
        // The object test comes first because a non-object entry has no list to look at; without
        // the continue, the loop below would walk something that is not an array.
        if (!entry.is_object() || list == entry.end() || !list->is_array())
        {
            context.FailDocument("the IK entry \"" + name + "\" has no list of bones");
            continue;
        }
        for (const json& bone : *list)
            if (!bone.is_string() || bones.count(bone.get<std::string>()) == 0)
                context.FailDocument("the IK entry \"" + name + "\" names a missing bone: " + bone.dump());
    }
}

/// Skin entries name slots; every region and mesh image names a plain
/// sprite of the collection (flip mode 0 or 1, no geometry of its own).
void CheckSkins(SkeletonContext& context, const json& document, const std::set<std::string>& slotNames,
                const std::map<std::string, const json*>& sprites)
{
    const SkeletonWords& w = Words();
    const json::const_iterator skins = document.find(w.Key("Skins"));
    if (skins == document.end())
        return;
    if (!skins->is_object())
    {
        context.FailDocument("\"" + w.Key("Skins") + "\" must be an object");
        return;
    }
    for (json::const_iterator skin = skins->begin(); skin != skins->end(); ++skin)
    {
        if (!skin->is_object())
        {
            context.FailDocument("the skin \"" + skin.key() + "\" must be an object");
            continue;
        }
        for (json::const_iterator slot = skin->begin(); slot != skin->end(); ++slot)
        {
            if (slotNames.count(slot.key()) == 0)
                context.FailDocument("the skin \"" + skin.key() + "\" names a missing slot: \"" + slot.key() + "\"");
            if (!slot->is_object())
                continue;
            for (json::const_iterator attachment = slot->begin(); attachment != slot->end(); ++attachment)
            {
                if (!attachment->is_object())
                    continue;
                // An attachment without a type counts as a region.
                const std::string type = attachment->value(w.Key("Type"), w.Kind("Region"));
                if (type != w.Kind("Region") && type != w.Kind("Mesh") && type != w.Kind("SkinnedMesh"))
                    continue;
                // The image name comes from the path if there is one, else from the name, else
                // from the attachment's key. For the key "arm" with the path "parts\left\arm2",
                // the slashes are turned to "parts/left/arm2" and the image is "arm2". Without any
                // slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
                // string.
                std::string path = attachment->value(w.Key("Name"), attachment.key());
                path = attachment->value(w.Key("Path"), path);
                std::replace(path.begin(), path.end(), '\\', '/');
                const std::string image = path.substr(path.find_last_of('/') + 1);
                const std::map<std::string, const json*>::const_iterator sprite = sprites.find(image);
                const std::string where = "the attachment \"" + attachment.key() + "\" of the skin \"" + skin.key() + "\"";
                // Sprites are matched by the last part of the path alone, so the folders in it
                // play no part.
                if (sprite == sprites.end())
                    context.FailDocument(where + " names no sprite of the collection: \"" + image + "\"");
                else if (sprite->second->value("rotationMode", 0) > 1 || sprite->second->value("customGeometry", false))
                    context.FailDocument(where + " names a sprite with a flip mode above 1 or geometry of its own: \"" +
                                         image + "\"");
            }
        }
    }
}

/// The mix table as three parallel arrays; every name is an animation.
void WriteMixes(SkeletonContext& context, const json& entry, const json& document)
{
    const SkeletonWords& w = Words();
    // Index i of the three arrays describes one mix: ["walk", "run", 0.2] as the first mix puts
    // "walk", "run" and 0.2 at index 0 of each.
    json from = json::array(), to = json::array(), seconds = json::array();
    const json::const_iterator mixes = entry.find("mixes");
    const json::const_iterator animations = document.find(w.Key("Animations"));
    if (mixes != entry.end())
    {
        if (!mixes->is_array())
        {
            context.Fail("\"mixes\" must be a list of [from, to, seconds]");
            return;
        }
        for (const json& mix : *mixes)
        {
            // The size and types are tested before the values are read, as the order of the ||
            // needs; a mix refused here is left out of all three arrays, which keeps their lengths
            // equal.
            if (!mix.is_array() || mix.size() != 3 || !mix[0].is_string() || !mix[1].is_string() ||
                !mix[2].is_number() || !std::isfinite(mix[2].get<double>()) || mix[2].get<double>() < 0)
            {
                context.Fail("a mix must be [from, to, seconds] with seconds 0 or more: " + mix.dump());
                continue;
            }
            // Both names are checked, so a mix with two unknown animations gives two messages. A
            // document without an object of animations fails for every name.
            for (size_t i = 0; i < 2; ++i)
                if (animations == document.end() || !animations->is_object() ||
                    !animations->contains(mix[i].get<std::string>()))
                    context.FailDocument("a mix names a missing animation: " + mix[i].dump());
            from.push_back(mix[0]);
            to.push_back(mix[1]);
            seconds.push_back(float(mix[2].get<double>()));
        }
    }
    // Without "mixes" the three fields are still written, as empty arrays.
    json& fields = context.object.fields;
    fields["mixFromNames"] = from;
    fields["mixToNames"] = to;
    fields["mixDurations"] = seconds;
}

/// A finite number field of the entry, or its default.
bool ReadNumber(SkeletonContext& context, const json& entry, const char* key, float fallback, float& out)
{
    // Set first, so out has a value on every path, also when the function returns false.
    out = fallback;
    const json::const_iterator value = entry.find(key);
    if (value == entry.end())
        return true;
    // The size limit is inclusive: 1e7 and -1e7 pass, while 2e7 is refused with the same message
    // as a string.
    if (!value->is_number() || !std::isfinite(value->get<double>()) || std::fabs(value->get<double>()) > 1e7)
    {
        context.Fail(std::string("\"") + key + "\" must be a number");
        return false;
    }
    out = float(value->get<double>());
    return true;
}

/// Checks one entry and writes its fields; the document's TextAsset is
/// returned through asset (its id still to be given).
void ExpandEntry(SkeletonContext& context, DataSourceObject& asset)
{
    const json& entry = context.object.skeletonData;
    // Unknown keys are refused, so a misspelt "defaultmix" is reported instead of quietly leaving
    // the default in place.
    for (json::const_iterator key = entry.begin(); key != entry.end(); ++key)
        if (key.key() != "document" && key.key() != "collection" && key.key() != "scale" && key.key() != "defaultMix" &&
            key.key() != "mixes")
            context.Fail("unknown key \"" + key.key() +
                         "\" (expected \"document\", \"collection\", \"scale\", \"defaultMix\" and \"mixes\")");
    // Neither fault here ends the function: the checks of the collection and the document do not
    // depend on the class or the script.
    if (context.object.className != "MonoBehaviour")
        context.Fail("\"skeletonData\" is only for a MonoBehaviour of the skeleton data asset");
    else if (const json::const_iterator script = context.object.fields.find("m_Script");
             script == context.object.fields.end() || !script->is_object())
        context.Fail("the skeleton data asset needs \"m_Script\", the reference of its script (" +
                     std::string(kSkeletonDataAssetClass) + ")");

    // The contains test must come first, because operator[] on a constant json object requires the
    // key to exist.
    const DataSourceObject* collection = entry.contains("collection") ? FindKitSourceObject(context.file, entry["collection"]) : nullptr;
    if (collection == nullptr || collection->spriteAtlas.is_null())
    {
        context.Fail("\"collection\" must be {\"id\": N} of a sprite collection of this file with a \"spriteAtlas\" entry");
        return;
    }
    // An absent "premultipliedAlpha" counts as false and is reported like an explicit one.
    if (collection->fields.value("premultipliedAlpha", false) != true)
        context.Fail("the collection " + entry["collection"].dump() +
                     " is not premultiplied (\"premultipliedAlpha\": true in its \"spriteAtlas\")");
    // Maps a sprite's name to its definition inside the collection's fields, so those definitions
    // must stay in place until CheckSkins is done. Definitions without a name are left out, and of
    // two with the same name emplace keeps the first.
    std::map<std::string, const json*> sprites;
    if (const json::const_iterator definitions = collection->fields.find("spriteDefinitions");
        definitions != collection->fields.end() && definitions->is_array())
        for (const json& definition : *definitions)
            if (definition.is_object() && definition.value("name", std::string()) != "")
                sprites.emplace(definition["name"].get<std::string>(), &definition);

    const json::const_iterator documentName = entry.find("document");
    if (documentName == entry.end() || !documentName->is_string() || documentName->get<std::string>().empty())
    {
        context.Fail("\"document\" must name the skeleton document, a file beside the source");
        return;
    }
    // Set before the first FailDocument call, which puts this name in front of its message.
    context.document = documentName->get<std::string>();
    std::string bytes, error;
    if (!ReadSourceFolderFile(GetDirectoryPart(context.file.sourcePath), context.document, bytes, error))
    {
        context.FailDocument("cannot be read: " + error);
        return;
    }
    // Runs on the raw text, before any tree is built from it, so a document nested too deeply is
    // never parsed.
    if (!HostFoundation::CheckJSONNesting(bytes, error, kMaxDocumentDepth))
    {
        context.FailDocument(error);
        return;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches together with a root that is not an object.
    const json document = json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        context.FailDocument("is not a JSON object");
        return;
    }
    // CheckBonesAndSlots must run before CheckSkins, because it fills slotNames; with the set
    // still empty every slot named by a skin would be reported as missing.
    std::set<std::string> slotNames;
    CheckHeader(context, document);
    CheckBonesAndSlots(context, document, slotNames);
    CheckSkins(context, document, slotNames, sprites);
    WriteMixes(context, entry, document);

    float scale = 1, defaultMix = 0;
    // A bad "scale" ends the test before "defaultMix" is read, so just the first of two bad
    // numbers is reported. context.ok brings in the faults of all the checks above, so the fields
    // below and the asset are filled only for an entry without any.
    if (!ReadNumber(context, entry, "scale", 1, scale) || !ReadNumber(context, entry, "defaultMix", 0, defaultMix) ||
        !context.ok)
        return;
    json& fields = context.object.fields;
    fields["spriteCollection"] = entry["collection"];
    fields["scale"] = scale;
    fields["defaultMix"] = defaultMix;
    asset.className = "TextAsset";
    // The text asset gets the bytes as they were read, not the parsed tree written out again, so
    // key order and number spelling stay those of the document.
    asset.fields = {{"m_Name", StripExtension(GetFileNamePart(context.document))}, {"m_Script", bytes}};
}
} // namespace

// Returns false when any entry failed, but still goes through the others so that their faults are
// reported in the same run.
bool ExpandSkeletonData(DataSourceFile& file)
{
    bool ok = true;
    // New assets wait here until the loop is over: adding them to file.objects inside it could
    // move the objects that the loop and the context refer to.
    std::vector<DataSourceObject> assets;
    // Ends as the largest id in use, or 0. If that is 7, the first new asset gets 8 and the second
    // 9, so they clash with no existing object.
    int nextID = 0;
    for (const DataSourceObject& object : file.objects)
        nextID = std::max(nextID, object.localID);
    for (DataSourceObject& object : file.objects)
    {
        if (object.skeletonData.is_null())
            continue;
        SkeletonContext context{file, object, {}};
        DataSourceObject asset;
        ExpandEntry(context, asset);
        ok = ok && context.ok;
        if (!context.ok)
            continue;
        // Tested before the increment, since going past the largest int is undefined behaviour.
        if (nextID == std::numeric_limits<int>::max())
        {
            context.Fail("no object id is left for the document's text asset");
            ok = false;
            continue;
        }
        asset.localID = ++nextID;
        // The asset takes over the index of the object it was made from.
        asset.index = object.index;
        // Links the object to its document by id, for example {"id": 8}. The asset itself joins
        // the file only after the loop.
        object.fields["jsonAsset"] = {{"id", asset.localID}};
        assets.push_back(std::move(asset));
    }
    for (DataSourceObject& asset : assets)
        file.objects.push_back(std::move(asset));
    return ok;
}

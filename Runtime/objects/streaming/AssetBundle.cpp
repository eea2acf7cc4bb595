/*
 * Implements what a bundle does with its tables: it decides whether the engine can use the data,
 * finds assets by name or class, and holds on to what backs its files. A lookup by name narrows
 * m_Container to a range and a lookup by class takes all of it; both then go through FindAssets,
 * which resolves each entry, tests its class and loads the preload slice of a match. The backing
 * objects are replaced through setters, which the destructor reuses with null.
 */
#include "Runtime/objects/streaming/AssetBundle.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/streaming/AssetBundleAssetLoading.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"

IMPLEMENT_CLASS(AssetBundle)
IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)

namespace
{
constexpr int kAssetBundleHideFlags = 4;
} // namespace

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    SetHideFlags(kAssetBundleHideFlags);
}

AssetBundle::~AssetBundle()
{
    SetWebStream(nullptr);
    SetCachedFiles(nullptr);
    SetFileDirectory(nullptr);
}

void AssetBundle::SetWebStream(VeltoWebStream* stream)
{
    // Setting the same stream again must leave its reference count alone.
    if (stream == m_WebStream)
        return;
    if (stream != nullptr)
        stream->Retain();
    VeltoWebStream* previous = m_WebStream;
    m_WebStream = stream;
    // Last: the memory behind the files goes once nobody else holds the stream.
    if (previous != nullptr)
        previous->Release();
}

void AssetBundle::SetCachedFiles(AssetBundleCachedFiles* files)
{
    // Without this test, passing the current list again would delete it and then keep the dangling
    // pointer. SetFileDirectory has the same guard.
    if (files == m_CachedFiles)
        return;
    VELTO_DELETE(m_CachedFiles, kMemFile);
    m_CachedFiles = files;
}

void AssetBundle::SetFileDirectory(AssetBundleFileDirectory* directory)
{
    if (directory == m_FileDirectory)
        return;
    VELTO_DELETE(m_FileDirectory, kMemFile);
    m_FileDirectory = directory;
}

// Checks script hashes, then class hashes, then the runtime mark. The first group that fails fills
// error and ends the call, so classes are not compared when a script mismatches. On success error
// is empty.
bool AssetBundle::CheckCompatibility(const std::string& name, std::string& error) const
{
    error.clear();

    // Every script is looked at before deciding, so each mismatch is reported.
    bool scriptsMatch = true;
    for (const AssetBundleScriptInfo& script : m_ScriptCompatibility)
    {
        UInt32 engineHash = 0;
        std::string fullName;
        // A script the bridge cannot find is no mismatch; only a differing hash rejects the
        // bundle.
        if (!GetScriptingBridge().FindScriptSerializationHash(script.className, script.nameSpace, script.assemblyName,
                                                              engineHash, fullName))
            continue;
        if (engineHash == script.hash)
            continue;
        WarningString(FormatString("AssetBundle loading failed because the %s script serialization hash does not "
                                   "match. Supported: %08x, loading: %08x\n",
                                   fullName.c_str(), engineHash, script.hash));
        scriptsMatch = false;
    }
    if (!scriptsMatch)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it references scripts that are not "
                             "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }

    bool classesMatch = true;
    for (const std::pair<int, UInt32>& entry : m_ClassCompatibility)
    {
        const UInt32 engineHash = GetPlayerLoop().GetClassHash(entry.first);
        // An engine hash of 0 gives nothing to compare with, so the class is passed over.
        if (engineHash == 0 || engineHash == entry.second)
            continue;
        WarningString(FormatString("AssetBundle loading failed because the %s class serialization hash does not "
                                   "match. Supported: %08x, loading: %08x\n",
                                   Object::GetClassNameByID(entry.first).c_str(), engineHash, entry.second));
        classesMatch = false;
    }
    if (!classesMatch)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it contains run-time classes of "
                             "incompatible version. Rebuild the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }

    if (m_RuntimeCompatibility == 0)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it is not compatible with this newer "
                             "version of the Velto runtime. Rebuild the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }
    return true;
}

// Compares the key as it stands, so callers lower-case it first. An unknown name gives two equal
// iterators.
AssetBundle::Range AssetBundle::FindRange(const std::string& lowerCaseName)
{
    return m_Container.equal_range(lowerCaseName);
}

bool AssetBundle::Contains(const std::string& name)
{
    const Range range = FindRange(ToLower(name));
    return range.first != range.second;
}

// Entries of another class under the same name are passed over, so assets that share a name can be
// told apart by classID.
Object* AssetBundle::LoadNamed(const std::string& name, int classID)
{
    const Range range = FindRange(ToLower(name));
    std::vector<Object*> results;
    FindAssets(range.first, range.second, classID, results, true);
    return results.empty() ? nullptr : results.front();
}

// Appends to results without clearing it.
void AssetBundle::LoadAllOfType(int classID, std::vector<Object*>& results)
{
    FindAssets(m_Container.begin(), m_Container.end(), classID, results, false);
}

void AssetBundle::FindAssets(AssetMap::iterator first, AssetMap::iterator last, int classID,
                             std::vector<Object*>& results, bool firstOnly)
{
    for (AssetMap::iterator entry = first; entry != last; ++entry)
    {
        // A reference that resolves to nothing is skipped, and the search goes on.
        Object* object = entry->second.asset.Resolve();
        if (object == nullptr)
            continue;

        // The asset itself is tried first; a game object is searched for a component only when its
        // own class does not fit.
        Object* match = nullptr;
        if (object->IsDerivedFromClassID(classID))
            match = object;
        else if (object->IsDerivedFromClassID(ClassID(GameObject)))
            match = static_cast<GameObject*>(object)->FindComponentDerivedFrom(classID);
        if (match == nullptr)
            continue;

        // Done for matches only, so a search by class does not load the preload lists of assets it
        // rejects.
        PreloadAsset(entry->second);
        results.push_back(match);
        if (firstOnly)
            return;
    }
}

void AssetBundle::PreloadAsset(const AssetInfo& info)
{
    size_t first = 0;
    size_t count = 0;
    GetPreloadSlice(info, first, count);
    // Resolved for the loading alone; the result is not kept. A rejected slice has count 0 and
    // skips the loop.
    for (size_t i = first; i < first + count; ++i)
        m_PreloadTable[i].Resolve();
}

void AssetBundle::GetPreloadSlice(const AssetInfo& info, size_t& first, size_t& count) const
{
    first = 0;
    count = 0;
    // An empty list is accepted whatever its index, without a report.
    if (info.preloadSize == 0)
        return;
    const size_t tableSize = m_PreloadTable.size();
    // The order matters: negative values are ruled out before the casts, and the index is checked
    // before the subtraction, which would otherwise wrap. Subtracting also avoids overflow in
    // index plus size. In a table of 10, index 8 with size 2 passes, and size 3 fails because only
    // 2 entries remain.
    if (info.preloadIndex < 0 || info.preloadSize < 0 || static_cast<size_t>(info.preloadIndex) > tableSize ||
        static_cast<size_t>(info.preloadSize) > tableSize - static_cast<size_t>(info.preloadIndex))
    {
        ErrorStringObject(FormatString("The preload list of an asset (%d, %d) lies outside the asset bundle's preload "
                                       "table of %d entries.",
                                       info.preloadIndex, info.preloadSize, static_cast<int>(tableSize)),
                          GetInstanceID());
        return;
    }
    first = static_cast<size_t>(info.preloadIndex);
    count = static_cast<size_t>(info.preloadSize);
}

// Runs the preload step before resolving the reference; null when the bundle's main asset resolves
// to nothing.
Object* AssetBundle::GetMainAsset()
{
    PreloadAssetBundleAsset(*this, std::string());
    return m_MainAsset.asset.Resolve();
}

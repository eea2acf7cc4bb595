#pragma once
// The object that describes an asset bundle: its assets by name with the
// preload list of each, the main asset, and the data that decides whether
// this engine may load the bundle at all. It lives in one of the bundle's
// serialized files (or is made by the engine when the files hold none) and
// keeps hold of whatever backs those files: the web stream whose memory
// blocks they are read from, the cache files they were registered from, or
// the directory of the container file they lie in.

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/streaming/AssetBundleFileDirectory.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class VeltoWebStream;

/// One asset: its slice of the preload table and the asset itself.
struct AssetInfo
{
    /// First index into the bundle's preload table.
    int preloadIndex = 0;
    /// Number of references in the slice.
    int preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(preloadIndex, "preloadIndex");
        transfer.Transfer(preloadSize, "preloadSize");
        transfer.Transfer(asset, "asset");
    }
};

/// A script the bundle's objects use, with the serialization hash it was built with.
struct AssetBundleScriptInfo
{
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    UInt32 hash = 0;

    static const char* GetTypeString() { return "AssetBundleScriptInfo"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(className, "className");
        transfer.Align();
        transfer.Transfer(nameSpace, "nameSpace");
        transfer.Align();
        transfer.Transfer(assemblyName, "assemblyName");
        transfer.Align();
        transfer.Transfer(hash, "hash");
    }
};

/// The files a bundle loaded from the download cache registered, so that
/// unloading the bundle can release them.
struct AssetBundleCachedFiles
{
    int version = 0;
    std::vector<std::string> names;
};

class AssetBundle : public NamedObject
{
    REGISTER_DERIVED_CLASS(AssetBundle, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    /// Asset name (lower case) to asset; names may repeat.
    using AssetMap = std::multimap<std::string, AssetInfo>;
    using Range = std::pair<AssetMap::iterator, AssetMap::iterator>;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    /// Releases the web stream and frees the cached-file list and the directory.
    ~AssetBundle() override;

    /// A bundle lists every asset it holds; a scan through it would take them all.
    bool IsDependencyScanStop() const override { return true; }

    /// Whether this engine can use the bundle's data. On false, error holds
    /// the reason (name is the bundle's name in it); hash mismatches are
    /// reported as warnings on the way.
    bool CheckCompatibility(const std::string& name, std::string& error) const;

    /// The container entries stored under that (lower-case) name.
    Range FindRange(const std::string& lowerCaseName);
    /// Whether an asset of that name, in any case, is in the bundle.
    bool Contains(const std::string& name);
    /// The first asset of that name (any case) that is of the class or,
    /// for a game object, its first component of the class; null when none.
    Object* LoadNamed(const std::string& name, int classID);
    /// Every asset of the class (or component of it on a game object), in name order.
    void LoadAllOfType(int classID, std::vector<Object*>& results);
    /// The matches of the entries [first, last) in key order, each after its
    /// preload list was loaded. firstOnly stops at the first match.
    void FindAssets(AssetMap::iterator first, AssetMap::iterator last, int classID, std::vector<Object*>& results,
                    bool firstOnly);
    /// Loads every reference of the asset's slice of the preload table.
    void PreloadAsset(const AssetInfo& info);
    /// The asset's slice of the preload table as [first, first + count). A
    /// slice that leaves the table (damaged data) is reported and comes back
    /// empty.
    void GetPreloadSlice(const AssetInfo& info, size_t& first, size_t& count) const;
    /// The main asset, its preload list loaded first unless it is in memory.
    Object* GetMainAsset();

    /// Null bytes or length 0 give null; bad data is reported.
    static AssetBundle* CreateFromMemoryImmediate(const UInt8* bytes, size_t length, bool checkCompatibility);

    // What backs the bundle's files; none of it is serialized.

    VeltoWebStream* GetWebStream() const { return m_WebStream; }
    /// Takes a reference on the stream (and drops the one on the previous stream).
    void SetWebStream(VeltoWebStream* stream);
    const AssetBundleCachedFiles* GetCachedFiles() const { return m_CachedFiles; }
    /// Takes ownership; the previous list is freed.
    void SetCachedFiles(AssetBundleCachedFiles* files);
    const AssetBundleFileDirectory* GetFileDirectory() const { return m_FileDirectory; }
    /// Takes ownership; the previous directory is freed.
    void SetFileDirectory(AssetBundleFileDirectory* directory);

    /// 0 marks a bundle the engine made itself because its files hold none.
    UInt32 m_RuntimeCompatibility = 1;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int, UInt32>> m_ClassCompatibility;
    AssetInfo m_MainAsset;
    /// Every preload list, one after the other.
    std::vector<PPtr<Object>> m_PreloadTable;
    AssetMap m_Container;

private:
    VeltoWebStream* m_WebStream = nullptr;
    AssetBundleCachedFiles* m_CachedFiles = nullptr;
    AssetBundleFileDirectory* m_FileDirectory = nullptr;
};

template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    // Older data ends before the field: it then reads as incompatible.
    if constexpr (TransferFunction::IsReading())
        m_RuntimeCompatibility = 0;
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
}

void RegisterClass_AssetBundle();

/// The bundle's serialized files: from its stream when the stream keeps its
/// data in memory, else its cached files, else its directory. False when it
/// has none (it was unloaded already).
bool CollectAssetBundleFiles(const AssetBundle& bundle, std::vector<std::string>& files);

/// Closes the bundle's serialized files, destroying their loaded objects first
/// (through the player loop's destruction) or cutting them loose so they stay
/// usable, then destroys the bundle itself. Under the preload manager's lock.
/// A bundle whose files are gone already is reported ("Resource file has
/// already been unloaded.") and left alone.
void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadAllLoadedObjects);

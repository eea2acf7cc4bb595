// Opening a bundle from a completed web stream, from a container held in
// memory, and the step every way of opening shares: finding or making the
// bundle object once the files are registered.

#include "Runtime/objects/streaming/AssetBundleLoading.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/FileStream.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/objects/streaming/WebStreamHeader.h"

#include <vector>

namespace
{
constexpr const char* kNotAnAssetBundle = "The velto3d file is not a valid asset bundle.";

bool IsAssetBundleFileList(const std::vector<FileStreamEntry>& entries)
{
    if (entries.empty())
        return false;
    return IsAssetBundleFileName(entries[0].name) ||
           (entries.size() >= 2 && BeginsWith(entries[1].name, "BuildPlayer-"));
}

/// Registers every entry of the stream's memory reader, or none: the blocks
/// go with the stream, so a file left registered after a failure would read
/// freed memory. The caller holds the persistent manager's lock and the
/// reader's entry lock. Reports its failures.
bool RegisterStreamFiles(PersistentManager& manager, const std::vector<FileStreamEntry>& entries,
                         const std::string& name)
{
    for (const FileStreamEntry& entry : entries)
    {
        if (manager.IsStreamLoaded(entry.name))
        {
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the "
                                     "same files are already loaded",
                                     name.c_str()));
            return false;
        }
    }
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const FileStreamEntry& entry = entries[i];
        if (entry.blocks != nullptr && manager.LoadMemoryBlockStream(entry.name, entry.blocks, entry.start, entry.end))
            continue;
        for (size_t registered = 0; registered < i; ++registered)
            manager.UnloadStream(entries[registered].name);
        ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right "
                                 "version or build target.",
                                 name.c_str()));
        return false;
    }
    return true;
}
} // namespace

bool IsAssetBundleFileName(const std::string& name)
{
    return BeginsWith(name, "BuildPlayer-") || BeginsWith(name, "CustomAssetBundle") || BeginsWith(name, "CAB");
}

AssetBundle* LoadAssetBundleFromStream(VeltoWebStream* stream, const std::string& name, bool checkCompatibility)
{
    PersistentManager* manager = GetPersistentManager();
    FileStream* reader = stream != nullptr ? stream->GetReader() : nullptr;
    if (reader == nullptr || manager == nullptr)
        return nullptr;
    if (stream->HasFailed())
    {
        ErrorString(stream->GetError());
        return nullptr;
    }

    bool hasEntries = false;
    {
        Mutex::AutoLock entries(reader->GetEntryLock());
        hasEntries = !reader->GetEntries().empty();
    }
    if (hasEntries)
    {
        Object* existing = Object::FindObjectByInstanceID(stream->GetAssetBundleInstanceID());
        if (existing != nullptr && existing->IsDerivedFromClassID(ClassID(AssetBundle)))
            return static_cast<AssetBundle*>(existing);
    }

    // The persistent manager's lock first, then the reader's entry lock.
    std::string firstFileName;
    bool registered = false;
    manager->Lock();
    {
        Mutex::AutoLock lock(reader->GetEntryLock());
        const std::vector<FileStreamEntry>& entries = reader->GetEntries();
        if (!IsAssetBundleFileList(entries))
            ErrorString(kNotAnAssetBundle);
        else if (RegisterStreamFiles(*manager, entries, name))
        {
            firstFileName = entries.front().name;
            registered = true;
        }
    }
    manager->Unlock();
    if (!registered)
        return nullptr;
    return CreateAssetBundleObject(name, firstFileName, nullptr, stream, checkCompatibility);
}

AssetBundle* CreateAssetBundleObject(const std::string& name, const std::string& firstFileName,
                                     AssetBundleFileDirectory* fileDirectory, VeltoWebStream* stream,
                                     bool checkCompatibility)
{
    PersistentManager& manager = *GetPersistentManager();
    AssetBundle* bundle = nullptr;
    int pathID = 0;
    if (manager.GetClassIDFromPathAndFileID(firstFileName, 1) == ClassID(AssetBundle))
        pathID = 1;
    else if (manager.GetClassIDFromPathAndFileID(firstFileName, 2) == ClassID(AssetBundle))
        pathID = 2;
    if (pathID != 0)
    {
        Object* object = PPtr<Object>::Deref(manager.GetInstanceIDFromPathAndFileID(firstFileName, pathID));
        if (object != nullptr && object->IsDerivedFromClassID(ClassID(AssetBundle)))
            bundle = static_cast<AssetBundle*>(object);
    }

    if (bundle == nullptr)
    {
        // The files hold no bundle object: one made here answers as incompatible.
        bundle = ProduceObject<AssetBundle>();
        if (bundle == nullptr)
        {
            VELTO_DELETE(fileDirectory, kMemFile);
            return nullptr;
        }
        bundle->Reset();
        bundle->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        bundle->m_RuntimeCompatibility = 0;
    }

    bundle->SetFileDirectory(fileDirectory);
    if (stream != nullptr)
    {
        bundle->SetWebStream(stream);
        stream->SetAssetBundleInstanceID(bundle->GetInstanceID());
    }

    if (checkCompatibility)
    {
        std::string error;
        if (!bundle->CheckCompatibility(name, error))
        {
            ErrorString(error);
            GetPlayerLoop().UnloadAssetBundle(*bundle, true);
            return nullptr;
        }
    }
    return bundle;
}

AssetBundle* AssetBundle::CreateFromMemoryImmediate(const UInt8* bytes, size_t length, bool checkCompatibility)
{
    if (bytes == nullptr || length == 0)
        return nullptr;
    WebStreamHeader header;
    const int parsed = WebStreamHeader::Parse(header, bytes, bytes + length);
    if (parsed == kWebStreamHeaderInvalid)
    {
        ErrorString("Error parsing asset bundle");
        return nullptr;
    }
    if (parsed == kWebStreamHeaderNeedsMoreData)
    {
        ErrorString("Asset bundle is incomplete");
        return nullptr;
    }

    VeltoWebStream* stream = new VeltoWebStream(nullptr, 0, 0);
    if (stream == nullptr)
        return nullptr;
    stream->SetWorkerPriority(GetPreloadManager().GetThreadPriority());
    stream->Retain();
    stream->FeedData(bytes, length, VeltoWebStream::kFeedLastBytes);
    stream->WaitForCompletion();
    AssetBundle* bundle = LoadAssetBundleFromStream(stream, "<unknown>", checkCompatibility);
    // A bundle holds its own reference; without one the stream goes here.
    stream->Release();
    return bundle;
}

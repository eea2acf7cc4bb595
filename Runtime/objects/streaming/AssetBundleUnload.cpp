// The engine's way of unloading an asset bundle: its serialized files are
// closed, and their loaded objects destroyed or cut loose from them first.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/FileStream.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"

#include <set>
#include <string>
#include <vector>

namespace
{
/// The bundle's files: from its stream when the stream keeps its data in
/// memory, else its cached files, else its directory. False when it has none.
bool CollectBundleFiles(const AssetBundle& bundle, std::vector<std::string>& files)
{
    if (VeltoWebStream* stream = bundle.GetWebStream())
    {
        FileStream* reader = stream->GetReader();
        if (reader != nullptr && reader->IsMemoryBacked())
        {
            Mutex::AutoLock lock(reader->GetEntryLock());
            for (const FileStreamEntry& entry : reader->GetEntries())
                files.push_back(entry.name);
            return true;
        }
    }
    if (const AssetBundleCachedFiles* cached = bundle.GetCachedFiles())
    {
        files = cached->names;
        return true;
    }
    if (const AssetBundleFileDirectory* directory = bundle.GetFileDirectory())
    {
        for (const AssetBundleFileEntry& entry : *directory)
            files.push_back(entry.name);
        return true;
    }
    return false;
}
} // namespace

bool CollectAssetBundleFiles(const AssetBundle& bundle, std::vector<std::string>& files)
{
    return CollectBundleFiles(bundle, files);
}

namespace
{
/// Destroys the file's loaded objects, or detaches them so they outlive it.
void ReleaseObjectsOfFile(PersistentManager& manager, const std::string& file, int bundleInstanceID,
                          bool unloadAllLoadedObjects)
{
    std::set<int> loaded;
    manager.CollectLoadedObjectsOfFile(file, loaded);
    for (int instanceID : loaded)
    {
        if (instanceID == bundleInstanceID)
            continue;
        if (!unloadAllLoadedObjects)
            manager.DetachObjectFromFile(instanceID, false);
        // An earlier destruction (a game object's components) may have taken this one along.
        else if (Object* object = Object::FindObjectByInstanceID(instanceID))
            GetPlayerLoop().DestroyObjectImmediately(object, false);
    }
}
} // namespace

void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    // No loading thread may read from the files while they go.
    PreloadManager& preloading = GetPreloadManager();
    preloading.LockPreloading();

    std::vector<std::string> files;
    if (!CollectBundleFiles(bundle, files))
    {
        ErrorStringObject("Resource file has already been unloaded.", bundle.GetInstanceID());
        preloading.UnlockPreloading();
        return;
    }

    // The files read from the stream's memory: it must outlive them, not only the bundle.
    VeltoWebStream* stream = bundle.GetWebStream();
    if (stream != nullptr)
        stream->Retain();

    PersistentManager* manager = GetPersistentManager();
    if (manager != nullptr)
    {
        for (const std::string& file : files)
            ReleaseObjectsOfFile(*manager, file, bundle.GetInstanceID(), unloadAllLoadedObjects);
    }
    // Not through the player loop's destruction, which refuses asset bundles.
    DestroyObjectAndFree(&bundle);
    if (manager != nullptr)
    {
        for (const std::string& file : files)
            manager->UnloadStream(file);
    }
    if (stream != nullptr)
        stream->Release();
    preloading.UnlockPreloading();
}

void PlayerLoopInterface::UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    UnloadAssetBundleFiles(bundle, unloadAllLoadedObjects);
}

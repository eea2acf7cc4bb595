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

void PlayerLoopInterface::UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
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
    const int bundleInstanceID = bundle.GetInstanceID();
    if (manager != nullptr)
    {
        for (const std::string& file : files)
        {
            std::set<int> loaded;
            manager->CollectLoadedObjectsOfFile(file, loaded);
            for (int instanceID : loaded)
            {
                if (instanceID == bundleInstanceID)
                    continue;
                if (!unloadAllLoadedObjects)
                    manager->DetachObjectFromFile(instanceID, false);
                // An earlier destruction may have taken this one along.
                else if (Object* object = Object::FindObjectByInstanceID(instanceID))
                    DestroyObjectImmediately(object, false);
            }
        }
    }

    DestroyObjectImmediately(&bundle, false);
    if (manager != nullptr)
    {
        for (const std::string& file : files)
            manager->UnloadStream(file);
    }
    if (stream != nullptr)
        stream->Release();
    preloading.UnlockPreloading();
}

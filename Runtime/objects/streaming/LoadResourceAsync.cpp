#include "Runtime/objects/streaming/LoadResourceAsync.h"

#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"

#include <set>
#include <vector>

PreloadLevelOperation* LoadResourceAsync(const std::string& path)
{
    PlayerLoopInterface& playerLoop = GetPlayerLoop();
    std::vector<int> entries;
    playerLoop.FindResourceEntries(path, entries);
    if (entries.empty())
        return CreateCompletedLoadOperation();

    // A set: each object once, in ascending instance-ID order.
    std::set<int> objects;
    for (int instanceID : entries)
        playerLoop.CollectResourceDependencies(instanceID, objects);
    objects.erase(0);
    const std::vector<int> preloadList(objects.begin(), objects.end());
    return PreloadLevelOperation::LoadAssets(kLoadResource, preloadList.data(), preloadList.size());
}

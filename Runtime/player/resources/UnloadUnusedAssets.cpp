#include "Runtime/player/resources/UnloadUnusedAssets.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/player/resources/GenericSlowGarbageCollector.h"

#include <chrono>

namespace
{
UnusedAssetScriptingHooks g_Hooks;

using Clock = std::chrono::steady_clock;

/// Milliseconds between two ticks, through single precision seconds as the
/// report always showed them.
double MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
    return static_cast<float>(static_cast<double>(nanoseconds) * 1e-9) * 1000.0;
}

/// Deletes every object of the list still in the instance-ID table, without
/// loading any and without detaching them from their files, under the
/// object-creation lock so the loading thread never sees half-deleted objects.
void DeleteObjectsStillLoaded(const dynamic_array<int>& instanceIDs)
{
    ObjectCreationLock lock;
    for (int instanceID : instanceIDs)
    {
        Object* object = Object::FindObjectByInstanceID(instanceID);
        if (object == nullptr)
            continue;
        Object::RemoveFromInstanceIDTable(object);
        Object::DeleteWithoutEvents(object);
    }
}
} // namespace

void SetUnusedAssetScriptingHooks(const UnusedAssetScriptingHooks& hooks)
{
    g_Hooks = hooks;
}

const UnusedAssetScriptingHooks& GetUnusedAssetScriptingHooks()
{
    return g_Hooks;
}

int UnloadUnusedAssetsImmediate(bool includeManaged)
{
    const Clock::time_point start = Clock::now();
    const int liveBefore = static_cast<int>(Object::GetInstanceIDTableSize());

    dynamic_array<int> unused(kMemDynamicArray);
    dynamic_array<int> unusedBehaviours(kMemDynamicArray);
    Clock::time_point foundLive, mapped, marked;
    {
        GenericSlowGarbageCollector collector(includeManaged);
        collector.FindLiveObjects();
        foundLive = Clock::now();

        // The marks live in the objects: there is no mapping left to build.
        mapped = Clock::now();

        dynamic_array<int> managedReferences(kMemTempAlloc);
        if (includeManaged && g_Hooks.collectManagedReferences != nullptr)
            g_Hooks.collectManagedReferences(managedReferences);
        collector.MarkObjects(managedReferences);
        marked = Clock::now();

        if (static_cast<int>(Object::GetInstanceIDTableSize()) != liveBefore)
            ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
                        "crashes.");
        collector.CollectUnmarked(unused, unusedBehaviours);
    }

    // A notification may destroy other objects: each is looked up again.
    if (g_Hooks.callDisableForUnload != nullptr)
    {
        for (int instanceID : unusedBehaviours)
        {
            if (Object* behaviour = Object::FindObjectByInstanceID(instanceID))
                g_Hooks.callDisableForUnload(*behaviour);
        }
    }
    DeleteObjectsStillLoaded(unused);
    const Clock::time_point deleted = Clock::now();

    const int liveAfter = static_cast<int>(Object::GetInstanceIDTableSize());
    if (PersistentManager* persistentManager = GetPersistentManager())
        persistentManager->UnloadUnusedSerializedFiles();
    const Clock::time_point end = Clock::now();

    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                 liveBefore - liveAfter, static_cast<int>(Object::GetInstanceIDTableSize()));
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: "
                 "%f ms)\n\n",
                 MillisecondsBetween(start, end), MillisecondsBetween(start, foundLive),
                 MillisecondsBetween(foundLive, mapped), MillisecondsBetween(mapped, marked),
                 MillisecondsBetween(marked, deleted));
    return liveBefore - liveAfter;
}

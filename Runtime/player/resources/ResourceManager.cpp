/*
 * Looks up assets by lower-cased path and walks the dependency records between them. Records are
 * kept sorted by instance ID, which the binary search in FindDependencyRecord needs.
 * PreloadDependencies loads what an asset needs, while CollectDependencies only gathers IDs. The
 * free functions at the end wrap these lookups for callers that may run without a manager.
 */
#include "Runtime/player/resources/ResourceManager.h"

#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(ResourceManager)
IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

ResourceManager::Range ResourceManager::FindPathEntries(const std::string& path) const
{
    // Only the query is lower-cased, so an entry stored with capitals is not found.
    return m_Container.equal_range(ToLower(path));
}

const ResourceManager_Dependency* ResourceManager::FindDependencyRecord(int instanceID) const
{
    const auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
                                        [](const ResourceManager_Dependency& record, int key) {
                                            return record.m_Object.GetInstanceID() < key;
                                        });
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return &*found;
}

void ResourceManager::SortDependentAssets()
{
    // Stable, so among records with the same ID the first stored stays first, and that is the one
    // lower_bound finds.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const ResourceManager_Dependency& a, const ResourceManager_Dependency& b) {
                         return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
                     });
}

void ResourceManager::SetEntries(const Container& container, const Dependencies& dependentAssets)
{
    m_Container = container;
    m_DependentAssets = dependentAssets;
    SortDependentAssets();
}

// Both walks keep their own stack of (record, next dependency) frames, so a
// long dependency chain in the data cannot run the thread out of stack.
namespace
{
// The record points into m_DependentAssets, which must not be changed while a walk is running.
struct DependencyFrame
{
    const ResourceManager_Dependency* record;
    size_t next;
};
} // namespace

void ResourceManager::PreloadDependencies(int instanceID)
{
    // Holds only IDs that have a record. Each is entered once, which ends cycles such as A to B to
    // A.
    std::set<int> visited;
    std::vector<DependencyFrame> stack;
    auto enter = [&](int id) {
        if (visited.count(id) != 0)
            return;
        const ResourceManager_Dependency* record = FindDependencyRecord(id);
        if (record == nullptr)
            return;
        visited.insert(id);
        stack.push_back({record, 0});
    };

    enter(instanceID);
    while (!stack.empty())
    {
        // This reference is dead once enter pushes a frame and the vector grows, so next is
        // advanced before that call and frame is not used after it.
        DependencyFrame& frame = stack.back();
        if (frame.next == frame.record->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        // If A needs B and C, and B needs D, the load order is B, D, C. A itself is not loaded
        // unless something in the walk depends on it.
        const int dependency = frame.record->m_Dependencies[frame.next++].GetInstanceID();
        // Loaded whether or not its own dependencies were seen already.
        PPtr<Object>::Deref(dependency);
        enter(dependency);
    }
}

void ResourceManager::CollectDependencies(int instanceID, std::set<int>& instanceIDs) const
{
    std::vector<int> pending{instanceID};
    while (!pending.empty())
    {
        const int id = pending.back();
        pending.pop_back();
        // The caller's set doubles as the visited set: an ID already in it is skipped along with
        // its dependencies, so a set shared between calls gathers their union without repeated
        // work.
        if (!instanceIDs.insert(id).second)
            continue;
        const ResourceManager_Dependency* record = FindDependencyRecord(id);
        if (record == nullptr)
            continue;
        // Reversed so that the dependencies are taken in stored order.
        for (auto it = record->m_Dependencies.rbegin(); it != record->m_Dependencies.rend(); ++it)
            pending.push_back(it->GetInstanceID());
    }
}

ResourceManager& GetResourceManager()
{
    // Dereferenced unchecked, so callers must know the manager exists.
    return *GetResourceManagerPtr();
}

ResourceManager* GetResourceManagerPtr()
{
    return static_cast<ResourceManager*>(GetManagerFromSlot(kResourceManagerSlot));
}

void FindResourceEntries(const std::string& path, std::vector<int>& instanceIDs)
{
    const ResourceManager* manager = GetResourceManagerPtr();
    if (manager == nullptr)
        return;
    const ResourceManager::Range range = path.empty() ? manager->AllEntries() : manager->FindPathEntries(path);
    // Appends, leaving what the caller's vector already holds.
    for (auto it = range.first; it != range.second; ++it)
        instanceIDs.push_back(it->second.GetInstanceID());
}

void CollectResourceDependencies(int instanceID, std::set<int>& instanceIDs)
{
    if (const ResourceManager* manager = GetResourceManagerPtr())
        manager->CollectDependencies(instanceID, instanceIDs);
    else
        instanceIDs.insert(instanceID);
}

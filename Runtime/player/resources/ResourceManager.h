#pragma once
// The table the build fills with every asset of the project's resource
// folders: lower-case resource path to object (several objects may share a
// path), and for assets that need other assets the list of those. Script
// loads by name look assets up here. Read once from the main data file.

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

/// An asset and the assets it needs loaded with it.
struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Object);
        TRANSFER(m_Dependencies);
    }
};

class ResourceManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(ResourceManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    /// Ordered by bytes; paths are stored lower-case by whoever writes them.
    using Container = std::multimap<std::string, PPtr<Object>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;
    using Dependencies = std::vector<ResourceManager_Dependency>;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    /// It lists every resource; a dependency scan through it would take them all.
    bool IsDependencyScanStop() const override { return true; }

    /// Every entry in path order.
    Range AllEntries() const { return {m_Container.begin(), m_Container.end()}; }
    /// The entries stored under the lower-cased path, in stored order; empty when none.
    Range FindPathEntries(const std::string& path) const;

    /// Loads everything the asset depends on, depth first in stored order.
    void PreloadDependencies(int instanceID);
    /// Adds the asset and everything it depends on to the set; loads nothing.
    void CollectDependencies(int instanceID, std::set<int>& instanceIDs) const;

    /// Replaces the tables as a build would write them (the dependency records
    /// are sorted as after a read).
    void SetEntries(const Container& container, const Dependencies& dependentAssets);

    const Container& GetContainer() const { return m_Container; }
    const Dependencies& GetDependentAssets() const { return m_DependentAssets; }

private:
    /// The record of the asset by binary search; null when it has none.
    const ResourceManager_Dependency* FindDependencyRecord(int instanceID) const;
    /// Lookups search the records by their object's instance ID.
    void SortDependentAssets();

    Dependencies m_DependentAssets;
    Container m_Container;
};

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Container);
    TRANSFER(m_DependentAssets);
    if constexpr (TransferFunction::IsReading())
        SortDependentAssets();
}

/// The manager of slot 12; only once the global managers exist.
ResourceManager& GetResourceManager();
/// The same, or null while there is none.
ResourceManager* GetResourceManagerPtr();

/// The player loop's resource lookups: the entries of the lower-cased path,
/// or every entry for an empty path; nothing without a resource manager.
void FindResourceEntries(const std::string& path, std::vector<int>& instanceIDs);
/// Adds the ID and what it depends on; only the ID without a resource manager.
void CollectResourceDependencies(int instanceID, std::set<int>& instanceIDs);

void RegisterClass_ResourceManager();

#include "Runtime/objects/model/TagManager.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/StaticInitList.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <functional>
#include <map>
#include <new>

IMPLEMENT_CLASS(TagManager)
IMPLEMENT_OBJECT_SERIALIZE(TagManager)

namespace
{
// The tables live for the whole run, so their nodes go to the permanent label.
template <class T>
struct PermanentAllocator
{
    using value_type = T;

    PermanentAllocator() = default;
    template <class U>
    PermanentAllocator(const PermanentAllocator<U>&)
    {
    }

    T* allocate(size_t count)
    {
        void* memory = AllocateLabelled(count * sizeof(T), alignof(T), kMemPermanent, kAllocateOptionNone, __FILE__,
                                        __LINE__);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { FreeLabelled(pointer, kMemPermanent); }

    template <class U>
    bool operator==(const PermanentAllocator<U>&) const
    {
        return true;
    }
};

template <class Key, class Value>
using PermanentMap = std::map<Key, Value, std::less<Key>, PermanentAllocator<std::pair<const Key, Value>>>;

struct TagTables
{
    PermanentMap<std::string, int> tagNameToNumber;
    PermanentMap<int, std::string> tagNumberToName;
    PermanentMap<std::string, int> layerNameToIndex;
    std::string layerNames[kLayerCount];
};

TagTables* g_TagTables;

void CreateTagTables()
{
    if (g_TagTables == nullptr)
        g_TagTables = VELTO_NEW(TagTables, kMemResource)();
}

void DestroyTagTables()
{
    VELTO_DELETE(g_TagTables, kMemResource);
    g_TagTables = nullptr;
}

StaticInitList s_TagTablesInit(CreateTagTables, DestroyTagTables);

// Registration before engine start (or after shutdown) still needs somewhere to go.
TagTables* EnsureTagTables()
{
    CreateTagTables();
    return g_TagTables;
}

// The manager's reports name no file, only the line and the manager.
void ReportTagManagerLog(const std::string& message, int line)
{
    TagManager* manager = GetTagManagerPtr();
    ReportLogEntry(message.c_str(), 0, "", line, kLogModeLog, manager ? manager->GetInstanceID() : 0);
}

SortingLayerEntry MakeDefaultSortingLayer()
{
    SortingLayerEntry entry;
    entry.name = "Default";
    return entry;
}

const SortingLayerEntry* FindSortingLayerByValue(const TagManager& manager, int value)
{
    const long long position = static_cast<long long>(value) + manager.m_DefaultSortingLayerIndex;
    if (position < 0 || position >= static_cast<long long>(manager.m_SortingLayers.size()))
        return nullptr;
    return &manager.m_SortingLayers[static_cast<size_t>(position)];
}

int SortingLayerValueAt(const TagManager& manager, size_t position)
{
    return static_cast<int>(position) - manager.m_DefaultSortingLayerIndex;
}
} // namespace

TagManager* GetTagManagerPtr()
{
    return static_cast<TagManager*>(GetManagerFromSlot(kTagManagerSlot));
}

void TagManager::ResetSortingLayersToDefault()
{
    m_SortingLayers.clear();
    m_SortingLayers.push_back(MakeDefaultSortingLayer());
    m_DefaultSortingLayerIndex = 0;
}

void TagManager::AfterSortingLayersRead()
{
    bool hasDefault = false;
    for (const SortingLayerEntry& entry : m_SortingLayers)
        hasDefault = hasDefault || entry.userID == 0;
    if (!hasDefault)
        m_SortingLayers.insert(m_SortingLayers.begin(), MakeDefaultSortingLayer());

    m_DefaultSortingLayerIndex = 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].userID == 0)
        {
            m_DefaultSortingLayerIndex = static_cast<int>(i);
            break;
        }
    }
}

int TagManager::StringToTag(const std::string& name)
{
    return NameToTag(name);
}

std::string TagManager::TagToString(int tag)
{
    return TagToName(tag);
}

int TagManager::GetSortingLayerValueFromName(const std::string& name)
{
    const TagManager* manager = GetTagManagerPtr();
    if (name.empty() || manager == nullptr)
        return 0;
    for (size_t i = 0; i < manager->m_SortingLayers.size(); ++i)
    {
        if (manager->m_SortingLayers[i].name == name)
            return SortingLayerValueAt(*manager, i);
    }
    return 0;
}

int TagManager::GetSortingLayerUserIDFromValue(int value)
{
    const TagManager* manager = GetTagManagerPtr();
    const SortingLayerEntry* entry = manager ? FindSortingLayerByValue(*manager, value) : nullptr;
    return entry ? static_cast<int>(entry->userID) : 0;
}

std::string TagManager::GetSortingLayerNameFromValue(int value)
{
    const TagManager* manager = GetTagManagerPtr();
    const SortingLayerEntry* entry = manager ? FindSortingLayerByValue(*manager, value) : nullptr;
    return entry ? entry->name : std::string();
}

int TagManager::GetSortingLayerUniqueIDFromUserID(int userID)
{
    const TagManager* manager = GetTagManagerPtr();
    if (manager == nullptr)
        return 0;
    for (const SortingLayerEntry& entry : manager->m_SortingLayers)
    {
        if (entry.userID == static_cast<UInt32>(userID))
            return static_cast<int>(entry.uniqueID);
    }
    return 0;
}

int TagManager::GetSortingLayerValueFromUniqueID(int uniqueID)
{
    const TagManager* manager = GetTagManagerPtr();
    if (uniqueID == 0 || manager == nullptr)
        return 0;
    for (size_t i = 0; i < manager->m_SortingLayers.size(); ++i)
    {
        if (manager->m_SortingLayers[i].uniqueID == static_cast<UInt32>(uniqueID))
            return SortingLayerValueAt(*manager, i);
    }
    return 0;
}

void RegisterDefaultTagsAndLayers()
{
    TagTables* tables = EnsureTagTables();
    if (tables == nullptr)
        return;
    tables->tagNameToNumber.clear();
    tables->tagNumberToName.clear();
    tables->layerNameToIndex.clear();
    for (std::string& name : tables->layerNames)
        name.clear();

    if (TagManager* manager = GetTagManagerPtr())
        manager->ResetSortingLayersToDefault();

    RegisterDefaultTag(kUntagged, "Untagged");
    RegisterDefaultTag(kRespawnTag, "Respawn");
    RegisterDefaultTag(kFinishTag, "Finish");
    RegisterDefaultTag(kEditorOnlyTag, "EditorOnly");
    RegisterDefaultTag(kMainCameraTag, "MainCamera");
    RegisterDefaultTag(kGameControllerTag, "GameController");
    RegisterDefaultTag(kPlayerTag, "Player");

    RegisterDefaultLayer(0, "Default");
    RegisterDefaultLayer(1, "TransparentFX");
    RegisterDefaultLayer(2, "Ignore Raycast");
    RegisterDefaultLayer(4, "Water");
    RegisterDefaultLayer(5, "UI");
}

void RegisterDefaultTag(int tag, const std::string& name)
{
    TagTables* tables = EnsureTagTables();
    if (tables == nullptr)
        return;
    if (!tables->tagNameToNumber.insert(std::make_pair(name, tag)).second && !name.empty())
        ReportTagManagerLog("Default GameObject Tag: " + name + " already registered", 66);
    if (!tables->tagNumberToName.insert(std::make_pair(tag, name)).second)
        ReportTagManagerLog("Default GameObject Tag for name: " + name + " already registered", 69);
}

void RegisterDefaultLayer(int index, const std::string& name)
{
    if (index < 0 || index >= kLayerCount)
    {
        ReportLogEntry("Layer index out of bounds", 0, "", 149, kLogModeError);
        return;
    }
    TagTables* tables = EnsureTagTables();
    if (tables == nullptr)
        return;
    if (!tables->layerNameToIndex.insert(std::make_pair(name, index)).second && !name.empty())
        ReportTagManagerLog("Default GameObject BitMask: " + name + " already registered", 168);
    std::string& layerName = tables->layerNames[index];
    if (layerName.empty())
        layerName = name;
    else
        ReportTagManagerLog("Default GameObject BitMask for name: " + name + " already registered", 173);
}

void CollectSerializedTagNames(std::vector<std::string>& out)
{
    if (g_TagTables != nullptr)
    {
        const PermanentMap<int, std::string>& numbers = g_TagTables->tagNumberToName;
        for (PermanentMap<int, std::string>::const_iterator it = numbers.lower_bound(kFirstUserTag);
             it != numbers.end() && it->first <= kLastUserTag; ++it)
            out.push_back(it->second);
    }
    // The list is stored with an empty name at its end.
    if (out.empty() || !out.back().empty())
        out.emplace_back();
}

int NameToTag(const std::string& name)
{
    if (g_TagTables == nullptr)
        return -1;
    PermanentMap<std::string, int>::const_iterator found = g_TagTables->tagNameToNumber.find(name);
    return found == g_TagTables->tagNameToNumber.end() ? -1 : found->second;
}

std::string TagToName(int tag)
{
    if (g_TagTables == nullptr)
        return std::string();
    PermanentMap<int, std::string>::const_iterator found = g_TagTables->tagNumberToName.find(tag);
    return found == g_TagTables->tagNumberToName.end() ? std::string() : found->second;
}

int NameToLayer(const std::string& name)
{
    if (g_TagTables == nullptr)
        return -1;
    PermanentMap<std::string, int>::const_iterator found = g_TagTables->layerNameToIndex.find(name);
    return found == g_TagTables->layerNameToIndex.end() ? -1 : found->second;
}

std::string LayerToName(unsigned index)
{
    if (index >= static_cast<unsigned>(kLayerCount))
    {
        ReportLogEntry("Layer index out of bounds", 0, "", 149, kLogModeError);
        return std::string();
    }
    return g_TagTables ? g_TagTables->layerNames[index] : std::string();
}

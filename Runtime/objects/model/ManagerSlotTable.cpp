/*
 * Keeps one pointer and one class ID per manager slot in a single global table, which the
 * accessors read by index after a range check. ResolveClassIDs has to run first, because both
 * refill paths skip a slot whose class ID is still -1. ValidateGlobalManagers refills the slots
 * strictly and reports what is missing or doubled, while RebuildManagerSlots awakes queued
 * managers, creates missing ones and settles for one of several. The table holds plain pointers:
 * refilling or setting a slot destroys nothing.
 */
#include "Runtime/objects/model/ManagerSlotTable.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/serialize/AwakeQueue.h"

#include <map>
#include <set>
#include <vector>

namespace
{
// Indexed by ManagerSlot, so the order must match that enum: entry 4, "ScriptMapper", belongs to
// kScriptMapperSlot. Too few names would still compile and leave null pointers at the end.
const char* const kSlotClassNames[kManagerSlotCount] = {
    "PlayerSettings",   "InputManager",   "TagManager",         "AudioManager",     "ScriptMapper",
    "MonoManager",      "GraphicsSettings", "TimeManager",      "DelayedCallManager", "PhysicsManager",
    "BuildSettings",    "QualitySettings", "ResourceManager",   "NetworkManager",   "MasterServerInterface",
    "NavMeshLayers",    "Physics2DSettings", "SceneSettings",   "RenderSettings",   "HaloManager",
    "LightmapSettings", "NavMeshSettings",
};

// Class IDs start at -1 rather than 0, so a refill before ResolveClassIDs passes over every slot.
// It must stay constexpr for the constinit table below to compile.
constexpr ManagerSlotTable MakeEmptySlotTable()
{
    ManagerSlotTable table{};
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        table.manager[slot] = nullptr;
        table.classID[slot] = -1;
    }
    return table;
}

// Constant-initialised, so managers made by static constructors elsewhere
// never see it unset.
constinit ManagerSlotTable g_ManagerSlotTable = MakeEmptySlotTable();

bool IsValidSlot(int slot)
{
    return slot >= 0 && slot < kManagerSlotCount;
}

// Searching by GameManager is what makes the static_casts to GameManager* in both refill functions
// valid.
std::vector<Object*> FindManagersInMemory()
{
    std::vector<Object*> managers;
    Object::FindObjectsOfClass(ClassID(GameManager), &managers, false);
    return managers;
}
} // namespace

ManagerSlotTable& GetManagerSlotTable()
{
    return g_ManagerSlotTable;
}

void ManagerSlotTable::ResolveClassIDs()
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        // A class registered without a factory (its module is not in the
        // build) can't be produced: its slot stays empty.
        const int classID = Object::GetClassIDByName(kSlotClassNames[slot]);
        const ClassTypeInfo* info = IsClassIDRegistered(classID) ? Object::FindClassTypeInfo(classID) : nullptr;
        g_ManagerSlotTable.classID[slot] = info != nullptr && info->factory != nullptr ? classID : -1;
    }
}

const char* ManagerSlotTable::GetSlotClassName(int slot)
{
    return IsValidSlot(slot) ? kSlotClassNames[slot] : "";
}

GameManager* GetManagerFromSlot(int slot)
{
    VELTO_FAIL_IF_V(!IsValidSlot(slot), nullptr, FormatString("Manager slot %d is out of range", slot));
    return g_ManagerSlotTable.manager[slot];
}

GameManager* GetManagerPtrFromSlot(int slot)
{
    return GetManagerFromSlot(slot);
}

void SetManagerInSlot(int slot, GameManager* manager)
{
    VELTO_FAIL_IF(!IsValidSlot(slot), FormatString("Manager slot %d is out of range", slot));
    g_ManagerSlotTable.manager[slot] = manager;
}

GameManager* CreateGameManagerFromCode(int classID)
{
    // Only a manager class may land in a slot; anything else would be cast wrongly.
    if (!IsDerivedFrom(classID, ClassID(GameManager)))
        return nullptr;
    // Reset comes before the awake call, so the manager awakes with its defaults already in place.
    Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    GameManager* manager = static_cast<GameManager*>(object);
    manager->Reset();
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    manager->SetName(Object::GetClassNameByID(classID).c_str());
    return manager;
}

// Every slot is cleared first, so a slot that fails the count ends up null instead of keeping its
// earlier manager.
std::string ValidateGlobalManagers()
{
    const std::vector<Object*> managers = FindManagersInMemory();
    std::string error;
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        g_ManagerSlotTable.manager[slot] = nullptr;
        const int classID = g_ManagerSlotTable.classID[slot];
        if (classID == -1)
            continue;

        GameManager* match = nullptr;
        int count = 0;
        for (Object* object : managers)
        {
            // Objects of derived classes count as matches here, whereas RebuildManagerSlots looks
            // up the exact class ID. Two matches for the input manager slot leave it null and add
            // " Too many instances of InputManager".
            if (object->IsDerivedFromClassID(classID))
            {
                match = static_cast<GameManager*>(object);
                ++count;
            }
        }

        // Level slots fill only when their manager is unambiguous, without a word.
        if (count == 1)
            g_ManagerSlotTable.manager[slot] = match;
        else if (slot < kGlobalManagerSlotCount && count == 0)
            error += std::string(" Missing ") + Object::GetClassNameByID(classID);
        else if (slot < kGlobalManagerSlotCount)
            error += std::string(" Too many instances of ") + Object::GetClassNameByID(classID);
    }
    return error;
}

void RebuildManagerSlots(AwakeQueue& awakeQueue)
{
    // Managers loaded with the level are awake before they are slotted. An
    // awake call may add to the stage, so its size is read every time.
    const int managerStage = AwakeQueue::GetStage(ClassID(GameManager));
    for (size_t i = 0; i < awakeQueue.GetStageSize(managerStage); ++i)
    {
        if (Object* object = PPtr<Object>::Deref(awakeQueue.GetItem(managerStage, i).instanceID))
            object->AwakeAfterLoad(kDidLoadFromDiskThreaded);
    }
    // Emptied before the refill, so the managers just awakened are no longer waiting in the queue.
    awakeQueue.ClearStage(managerStage);

    // Collected only after the awake loop, so managers created by an awake call are found too and
    // not made a second time from code.
    std::map<int, std::set<GameManager*>> byClass;
    for (Object* object : FindManagersInMemory())
        byClass[object->GetClassID()].insert(static_cast<GameManager*>(object));

    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        g_ManagerSlotTable.manager[slot] = nullptr;
        const int classID = g_ManagerSlotTable.classID[slot];
        if (classID == -1)
            continue;

        std::map<int, std::set<GameManager*>>::const_iterator found = byClass.find(classID);
        if (found == byClass.end() || found->second.empty())
        {
            // Stays null when the class cannot be produced, so readers of a slot still have to
            // expect null after a rebuild.
            g_ManagerSlotTable.manager[slot] = CreateGameManagerFromCode(classID);
            continue;
        }
        // Duplicates are only logged here; the slot is filled all the same, unlike in
        // ValidateGlobalManagers.
        if (found->second.size() > 1)
            ErrorString(std::string("Multiple managers are loaded of type: ") + Object::GetClassNameByID(classID));
        // The set is ordered by address; the lowest wins.
        g_ManagerSlotTable.manager[slot] = *found->second.begin();
    }
}

void CollectLevelManagerIDs(dynamic_array<int>& out)
{
    out.set_memory_label(kMemDynamicArray);
    for (GameManager* manager : g_ManagerSlotTable.manager)
    {
        // Selects by the manager's class, not by slot number, and skips empty slots.
        if (manager != nullptr && IsDerivedFrom(manager->GetClassID(), ClassID(LevelGameManager)))
            out.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelManagers()
{
    // IDs are gathered up front because destruction changes the slots being walked. Each ID is
    // looked up again, so a manager that went away along with an earlier one is skipped.
    dynamic_array<int> ids(kMemDynamicArray);
    CollectLevelManagerIDs(ids);
    // Each destructor empties its own slot.
    for (int instanceID : ids)
    {
        if (Object* manager = Object::FindObjectByInstanceID(instanceID))
            GetPlayerLoop().DestroyObjectImmediately(manager, false);
    }
}

bool IsGameRunning()
{
    return true;
}

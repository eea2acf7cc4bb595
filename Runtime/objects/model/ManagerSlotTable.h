#pragma once
// One fixed slot per game manager, so every subsystem reaches its manager in
// constant time. The class IDs are looked up by name once the registry is
// complete; a slot whose class is not registered keeps -1 and is skipped by
// everything here.

#include "Runtime/core/memory/dynamic_array.h"

#include <string>

class GameManager;
class AwakeQueue;

enum ManagerSlot
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kMonoManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kDelayedCallManagerSlot = 8,
    kPhysicsManagerSlot = 9,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
    kResourceManagerSlot = 12,
    kNetworkManagerSlot = 13,
    kMasterServerInterfaceSlot = 14,
    kNavMeshLayersSlot = 15,
    kPhysics2DSettingsSlot = 16,
    kSceneSettingsSlot = 17,
    kRenderSettingsSlot = 18,
    kHaloManagerSlot = 19,
    kLightmapSettingsSlot = 20,
    kNavMeshSettingsSlot = 21,

    /// Slots below this hold global managers, the rest level managers.
    kGlobalManagerSlotCount = 17,
    kManagerSlotCount = 22,
};

struct ManagerSlotTable
{
    GameManager* manager[kManagerSlotCount];
    /// -1 while the slot's class is not registered.
    int classID[kManagerSlotCount];

    /// Engine start, after every class is registered.
    static void ResolveClassIDs();
    /// The class name of a slot ("PlayerSettings" ... "NavMeshSettings").
    static const char* GetSlotClassName(int slot);
};

ManagerSlotTable& GetManagerSlotTable();

/// May be null. Slot must be below kManagerSlotCount.
GameManager* GetManagerFromSlot(int slot);
GameManager* GetManagerPtrFromSlot(int slot);
/// Null empties the slot.
void SetManagerInSlot(int slot, GameManager* manager);

/// Makes a manager of the class from code with its defaults, awake and named
/// after its class; null when the class cannot be produced.
GameManager* CreateGameManagerFromCode(int classID);

/// Refills all slots from the managers in memory. Returns " Missing X" and
/// " Too many instances of X" pieces for global slots; empty when all is well.
std::string ValidateGlobalManagers();

/// After a level's objects were entered: awakes the queue's managers (mode 3),
/// then refills every slot from memory, making missing ones from code.
void RebuildManagerSlots(AwakeQueue& awakeQueue);

/// Instance IDs of the slotted level managers, in slot order.
void CollectLevelManagerIDs(dynamic_array<int>& out);
/// Destroys the slotted level managers before a new level's objects arrive.
void DestroyLevelManagers();

/// True from the start; other systems test it.
bool IsGameRunning();

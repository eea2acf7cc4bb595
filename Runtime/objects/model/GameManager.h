#pragma once
// The engine's singletons that live in data files like any other object.
// Global managers are read from the main data file and live until quit; level
// managers belong to the loaded scene and are replaced with it. Each sits in
// a fixed slot of the manager slot table (ManagerSlotTable.h).

#include "Runtime/objects/model/Object.h"

class GameManager : public Object
{
    REGISTER_DERIVED_ABSTRACT_CLASS(GameManager, Object)
    DECLARE_OBJECT_SERIALIZE()

    GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    /// Empties every slot that holds this manager, so no slot outlives it.
    ~GameManager() override;

    /// Managers are named after their class.
    const char* GetName() const override;

    /// Slot 19: network shutdown hook.
    virtual void Disconnect() {}
    /// Slot 20: network pump hook.
    virtual void NetworkUpdate() {}
};

/// Belongs to the loaded scene; destroyed on a level change.
class LevelGameManager : public GameManager
{
    REGISTER_DERIVED_ABSTRACT_CLASS(LevelGameManager, GameManager)
    DECLARE_OBJECT_SERIALIZE()

    LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
};

/// Lives from engine start to quit; read from the main data file.
class GlobalGameManager : public GameManager
{
    REGISTER_DERIVED_ABSTRACT_CLASS(GlobalGameManager, GameManager)
    DECLARE_OBJECT_SERIALIZE()

    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}
};

// The bases serialize nothing of their own; concrete managers add their fields
// after calling Super::Transfer.
template <class TransferFunction>
void GameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_GameManager();
void RegisterClass_LevelGameManager();
void RegisterClass_GlobalGameManager();

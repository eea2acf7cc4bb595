/*
 * Implements the manager base classes and keeps the slot table free of pointers to destroyed
 * managers.
 */
#include "Runtime/objects/model/GameManager.h"

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(GameManager)
IMPLEMENT_OBJECT_SERIALIZE(GameManager)
IMPLEMENT_CLASS(LevelGameManager)
IMPLEMENT_OBJECT_SERIALIZE(LevelGameManager)
IMPLEMENT_CLASS(GlobalGameManager)
IMPLEMENT_OBJECT_SERIALIZE(GlobalGameManager)

GameManager::~GameManager()
{
    ManagerSlotTable& table = GetManagerSlotTable();
    // By reference, so the table itself is changed; no early exit, as several slots may hold this
    // manager.
    for (GameManager*& slot : table.manager)
    {
        if (slot == this)
            slot = nullptr;
    }
}

const char* GameManager::GetName() const
{
    return Object::GetClassNameByID(GetClassID()).c_str();
}

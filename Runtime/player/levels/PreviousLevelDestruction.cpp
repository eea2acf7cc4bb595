#include "Runtime/player/levels/PreviousLevelDestruction.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/GenerateIDFunctor.h"
#include "Runtime/objects/serialize/IDRemapTransfer.h"
#include "Runtime/player/levels/LevelLoadHooks.h"
#include "Runtime/player/levels/LevelLoadState.h"

#include <vector>

namespace
{
/// Every object in memory that a start object reaches through any of its
/// references, weak ones too: a kept child keeps its parent. Objects that
/// are not loaded are not followed; they are no part of the scene.
class ReferencedObjectsCollector : public GenerateIDFunctor
{
public:
    explicit ReferencedObjectsCollector(std::set<int>& ids) : m_IDs(ids) {}

    void Collect(Object& start)
    {
        GenerateID(start.GetInstanceID(), 0);
        while (!m_Pending.empty())
        {
            Object* object = m_Pending.back();
            m_Pending.pop_back();
            // A bundle lists every asset it holds; walking it would keep them all.
            if (object->IsDependencyScanStop())
                continue;
            IDRemapTransfer transfer(kNoTransferInstructionFlags, false);
            transfer.SetGenerateIDFunctor(this);
            object->VirtualTransferRemap(transfer);
        }
    }

    int GenerateID(int instanceID, TransferMetaFlags) override
    {
        Object* object = Object::FindObjectByInstanceID(instanceID);
        if (object != nullptr && m_IDs.insert(instanceID).second)
            m_Pending.push_back(object);
        return instanceID;
    }

private:
    std::set<int>& m_IDs;
    std::vector<Object*> m_Pending;
};
} // namespace

std::set<int> CollectKeptObjects()
{
    dynamic_array<int>& keptList = GetLevelLoadState().keptObjects;
    std::set<int> kept;
    for (size_t i = 0; i < keptList.size();)
    {
        Object* object = Object::FindObjectByInstanceID(keptList[i]);
        if (object == nullptr)
        {
            // Destroyed since it was kept: the last entry takes its place.
            keptList[i] = keptList.back();
            keptList.pop_back();
            continue;
        }
        ReferencedObjectsCollector(kept).Collect(*object);
        ++i;
    }
    return kept;
}

void CollectSceneGameObjects(const std::set<int>& kept, std::set<int>& out)
{
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfClass(ClassID(GameObject), &gameObjects, false);
    for (Object* object : gameObjects)
    {
        // Persistent game objects belong to asset files (prefabs), not to the scene.
        if (!object->IsPersistent() && kept.count(object->GetInstanceID()) == 0)
            out.insert(object->GetInstanceID());
    }
}

void DestroyPreviousLevel(const std::set<int>& kept)
{
    const double start = GetTimeSinceStartup();

    std::set<int> sceneObjects;
    CollectSceneGameObjects(kept, sceneObjects);
    PlayerLoopInterface& playerLoop = GetPlayerLoop();
    std::vector<int> roots;
    for (int instanceID : sceneObjects)
    {
        GameObject* gameObject = static_cast<GameObject*>(Object::FindObjectByInstanceID(instanceID));
        Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
        if (transform == nullptr || transform->GetParent() == nullptr)
            roots.push_back(instanceID);
    }
    // Every destruction may take others along: look each one up again.
    for (int instanceID : roots)
    {
        if (Object* object = Object::FindObjectByInstanceID(instanceID))
            playerLoop.DestroyObjectImmediately(object, false);
    }
    for (int instanceID : sceneObjects)
    {
        if (Object* object = Object::FindObjectByInstanceID(instanceID))
            playerLoop.DestroyObjectImmediately(object, false);
    }

    DestroyLevelManagers();
    if (LevelLoadHooks& hooks = GetLevelLoadHooks(); hooks.didDestroyLevel != nullptr)
        hooks.didDestroyLevel();

    PrintConsole("UnloadTime: %f ms\n", (GetTimeSinceStartup() - start) * 1000.0);
}

/*
 * Builds, loads and tears down small levels for tests. SetUp puts build settings with three levels
 * into their manager slot; a test then writes level files from node lists and loads them, with
 * LoadLevel pumping the preload manager in place of a running player. The test loop forwards
 * integration to the player's own functions and records what is destroyed through it. Load state
 * and hooks outlive a single test, so they are reset both before and after each one.
 */
#include "Runtime/player/levels/tests/LevelTestSupport.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/player/levels/LevelIntegration.h"
#include "Runtime/player/levels/LevelLoadHooks.h"
#include "Runtime/player/levels/LevelLoadState.h"
#include "Runtime/player/levels/tests/GameObjectLookup.h"
#include "Runtime/player/managers/BuildSettings.h"

#include <algorithm>
#include <map>

IMPLEMENT_CLASS(LevelTestLightmapSettings)
IMPLEMENT_OBJECT_SERIALIZE(LevelTestLightmapSettings)

template <class TransferFunction>
void LevelTestLightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Mode);
    TRANSFER(m_Count);
}

// Returns a reference to a static, so a test installs its callback by assigning to the result. It
// must assign nullptr again before locals captured by the callback go out of scope.
std::function<void(Object&)>& LinkTestMessageReceiver()
{
    static std::function<void(Object&)> receiver;
    return receiver;
}

void RegisterLinkTestMessageHandler()
{
    RegisterMessageHandler(
        ClassID_PersistentTestAsset, kShiftLightmapIndex,
        [](Object& receiver, int, MessageData&) {
            // Calling an empty std::function throws, so a message that arrives while no receiver
            // is installed is ignored.
            if (LinkTestMessageReceiver())
                LinkTestMessageReceiver()(receiver);
        },
        0);
}

// The leading :: selects the global function. Without it the name would find this method and the
// call would recurse without end.
void LevelTestPlayerLoop::IntegrateSingleLevel(int buildIndex, const std::string& levelPath, AwakeQueue& queue)
{
    ::IntegrateSingleLevel(buildIndex, levelPath, queue);
}

void LevelTestPlayerLoop::IntegrateAdditiveLevel(const std::string& levelPath, AwakeQueue& queue)
{
    ::IntegrateAdditiveLevel(levelPath, queue);
}

void LevelTestPlayerLoop::IntegrateFirstLevel(AwakeQueue& queue)
{
    ::IntegrateFirstLevel(queue);
}

void LevelTestPlayerLoop::DestroyObjectImmediately(Object* object, bool flag)
{
    if (object == nullptr)
        return;
    // Refused bundles are counted, so a test can tell whether code under test sent one down this
    // path.
    if (object->IsDerivedFromClassID(ClassID(AssetBundle)))
    {
        ++m_RefusedBundles;
        return;
    }
    if (object->IsDerivedFromClassID(ClassID(GameObject)))
    {
        GameObject& gameObject = static_cast<GameObject&>(*object);
        m_DestroyedGameObjects.push_back(gameObject.GetName());
        // The pointers are gathered first, so that the freeing loop does not index the game
        // object's list while components leave it.
        std::vector<Object*> components;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                components.push_back(component);
        for (Object* component : components)
            DestroyObjectAndFree(component);
    }
    PlayerLoopInterface::DestroyObjectImmediately(object, flag);
}

void LevelLoadTest::SetUp()
{
    PersistentManagerTest::SetUp();
    ResetLevelLoadState(-1);
    GetLevelLoadHooks() = LevelLoadHooks();
    BuildSettings* settings = static_cast<BuildSettings*>(CreateGameManagerFromCode(ClassID(BuildSettings)));
    ASSERT_NE(settings, nullptr);
    settings->levels = {"Scenes/Title.level", "Scenes/Cave.level", "Scenes/End.level"};
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    SetManagerInSlot(kBuildSettingsSlot, settings);
}

void LevelLoadTest::TearDown()
{
    DestroyPreloadManager();
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfClass(ClassID(GameObject), &gameObjects, false);
    for (Object* object : gameObjects)
        m_Loop.DestroyObjectImmediately(object, false);
    // Takes what the game objects did not take along. Bundles have to be freed directly here,
    // because the test loop would only count them.
    for (int classID : {ClassID(Component), ClassID(LevelGameManager), ClassID(AssetBundle)})
    {
        std::vector<Object*> objects;
        Object::FindObjectsOfClass(classID, &objects, false);
        for (Object* object : objects)
            DestroyObjectAndFree(object);
    }
    DestroyObjectAndFree(GetBuildSettingsPtr());
    DestroyAllAssets();
    GetLevelLoadHooks() = LevelLoadHooks();
    ResetLevelLoadState(-1);
    PersistentManagerTest::TearDown();
}

// Nodes are handled in order, so a parent must precede its children: made.at throws for a name not
// met yet. For Root and then Arm with parent Root, the file lists Root, its transform, Arm, its
// transform, then the extra objects. A failed ASSERT leaves only this method; the calling test
// goes on.
void LevelLoadTest::WriteLevel(const std::string& file, const std::vector<LevelNode>& nodes,
                               const std::vector<Object*>& extraObjects)
{
    std::map<std::string, GameObject*> made;
    std::vector<Object*> objects;
    for (const LevelNode& node : nodes)
    {
        GameObject* gameObject = CreateGameObjectWithTransform(node.name.c_str());
        ASSERT_NE(gameObject, nullptr);
        if (!node.parent.empty())
            gameObject->GetTransformPtr()->SetParent(made.at(node.parent)->GetTransformPtr());
        made[node.name] = gameObject;
        objects.push_back(gameObject);
        objects.push_back(gameObject->GetTransformPtr());
    }
    objects.insert(objects.end(), extraObjects.begin(), extraObjects.end());
    ASSERT_TRUE(WriteObjectsAsDataFile(*m_Manager, file, objects));
}

bool LevelLoadTest::LoadLevel(const std::string& file, int buildIndex, LoadKind kind)
{
    PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(file, "", buildIndex, kind, false);
    // The ten-second limit turns a load that never finishes into a false result instead of a hang.
    const double end = GetTimeSinceStartup() + 10.0;
    while (!operation->IsDone() && GetTimeSinceStartup() < end)
        GetPreloadManager().Update();
    // Read before Release, after which the operation must no longer be touched.
    const bool done = operation->IsDone();
    operation->Release();
    return done;
}

GameObject* LevelLoadTest::FindGameObject(const std::string& name)
{
    return FindGameObjectNamed(name);
}

std::vector<std::string> LevelLoadTest::GameObjectNames()
{
    return LoadedGameObjectNames();
}

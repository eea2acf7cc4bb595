#pragma once
// Shared pieces of the level tests: a player loop that integrates levels with
// the player's functions, level files written from small hierarchies, and a
// fixture with fresh persistent and preload managers and build settings.

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"

#include <functional>
#include <string>
#include <vector>

class GameObject;

// Takes the lightmap settings' class ID in this program.
constexpr int ClassID_LevelTestLightmapSettings = ClassID(LightmapSettings);

/// Stands in for the lightmap settings: a mode and a lightmap count.
class LevelTestLightmapSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(LevelTestLightmapSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

    LevelTestLightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    int m_Mode = 0;
    int m_Count = 0;
};
void RegisterClass_LevelTestLightmapSettings();

/// Called with the receiver whenever a test asset gets "ShiftLightmapIndex".
std::function<void(Object&)>& LinkTestMessageReceiver();
/// Registers the test asset's handler of that message; before the dispatch table is built.
void RegisterLinkTestMessageHandler();

/// Integrates through the player's level functions and records destructions.
/// Its immediate destruction takes a game object's components along and,
/// as the player's does, refuses asset bundles.
class LevelTestPlayerLoop : public PlayerLoopInterface
{
public:
    LevelTestPlayerLoop() { SetPlayerLoop(this); }
    ~LevelTestPlayerLoop() override { SetPlayerLoop(nullptr); }

    void IntegrateSingleLevel(int buildIndex, const std::string& levelPath, AwakeQueue& queue) override;
    void IntegrateAdditiveLevel(const std::string& levelPath, AwakeQueue& queue) override;
    void IntegrateFirstLevel(AwakeQueue& queue) override;
    void CollectUnusedAssets(bool) override { ++m_CollectCalls; }
    void DestroyObjectImmediately(Object* object, bool flag) override;

    /// Names of destroyed game objects, in order.
    std::vector<std::string> m_DestroyedGameObjects;
    int m_RefusedBundles = 0;
    int m_CollectCalls = 0;
};

/// One game object of a level: its name and its parent's name (empty: a root).
struct LevelNode
{
    std::string name;
    std::string parent;
};

class LevelLoadTest : public PersistentManagerTest
{
protected:
    /// Build levels "Scenes/Title.level", "Scenes/Cave.level", "Scenes/End.level"
    /// in the files "mainData", "level0", "level1".
    void SetUp() override;
    void TearDown() override;

    /// Writes game objects with transforms as the file.
    void WriteLevel(const std::string& file, const std::vector<LevelNode>& nodes,
                    const std::vector<Object*>& extraObjects = {});
    /// Queues the load and runs frames until it is done; false on time-out.
    bool LoadLevel(const std::string& file, int buildIndex, LoadKind kind);

    /// A scene or asset game object of that name; null when none.
    static GameObject* FindGameObject(const std::string& name);
    /// Names of the game objects in memory, sorted.
    static std::vector<std::string> GameObjectNames();

    LevelTestPlayerLoop m_Loop;
};

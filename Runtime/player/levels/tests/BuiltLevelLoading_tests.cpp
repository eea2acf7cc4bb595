// Level loads on the running player over a Data folder made by the data
// builder from DataBuilder/tests/fixtures/three-levels: the first level
// "Title" (with the objects "Keeper" > "Lantern" and "Menu" > "Start Button"),
// "Summit" and "Valley", each with its shared-assets file; the first level's
// shared assets hold the prefab "Boulder" that no scene uses. A load goes the
// way a script's level load does: the name or index is resolved, the
// operation queued, and player-loop steps run until it completes.

#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/levels/LevelFiles.h"
#include "Runtime/player/levels/LevelLoadState.h"
#include "Runtime/player/levels/tests/GameObjectLookup.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/loop/tests/LoopTestSupport.h"
#include "Runtime/player/resources/UnloadUnusedAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
/// As a script's level load: resolve by name (index -1) or by index, queue
/// the single load and step the player until it completes.
bool LoadLevelAndWait(const std::string& name, int index)
{
    std::string levelFile;
    std::string sharedAssetsFile;
    int buildIndex = -1;
    if (!ResolveLevelFiles(name, index, levelFile, sharedAssetsFile, buildIndex))
        return false;
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel(levelFile, sharedAssetsFile, buildIndex, kLoadLevel, false);
    if (operation == nullptr)
        return false;
    for (int step = 0; step < 5000 && !operation->IsDone(); ++step)
    {
        PlayerLoop();
        if (!operation->IsDone())
            Thread::Sleep(0.001);
    }
    const bool done = operation->IsDone();
    operation->Release();
    return done;
}

/// A script's static field that holds an asset: what the scripting runtime
/// reports to the unused-asset pass.
int g_ScriptHeldAsset = 0;

void ReportScriptHeldAsset(dynamic_array<int>& instanceIDs)
{
    if (g_ScriptHeldAsset != 0)
        instanceIDs.push_back(g_ScriptHeldAsset);
}
} // namespace

TEST(BuiltLevelLoading, LoadsByNameAndByIndexKeepingKeptObjectsAndUnloadingUnusedAssets)
{
    PlayerDataFolder folder;
    ConsoleCapture console;
    ASSERT_TRUE(PlayerInitEngineNoGraphics(folder.DataPath(), folder.BundlePath())) << console.Text();
    ASSERT_TRUE(PlayerInitEngineGraphics()) << console.Text();
    PlayerLoadFirstLevel();
    ASSERT_EQ(LoadedGameObjectNames(),
              (std::vector<std::string>{"Boulder", "Keeper", "Lantern", "Menu", "Start Button"}));

    PersistentManager& persistent = *GetPersistentManager();
    const int boulderID = persistent.GetInstanceIDFromPathAndFileID("sharedassets0.assets", 2);
    ASSERT_EQ(Object::FindObjectByInstanceID(boulderID), FindGameObjectNamed("Boulder"));
    const int keeperID = FindGameObjectNamed("Keeper")->GetInstanceID();
    const int lanternID = FindGameObjectNamed("Lantern")->GetInstanceID();
    const int menuID = FindGameObjectNamed("Menu")->GetInstanceID();
    const int menuTransformID = FindGameObjectNamed("Menu")->GetTransformPtr()->GetInstanceID();
    // As DontDestroyOnLoad: the child comes along through its parent's transform.
    KeepObjectAcrossLoads(FindGameObjectNamed("Keeper"));

    UnusedAssetScriptingHooks scripting;
    scripting.collectManagedReferences = &ReportScriptHeldAsset;
    SetUnusedAssetScriptingHooks(scripting);

    struct Step
    {
        const char* name;
        int index;
        /// The prefab held by a script's static field during this load.
        bool scriptHoldsBoulder;
        int expectedLevel;
        const char* expectedLevelName;
        std::vector<std::string> gameObjects;
        /// What nothing uses any more: the preload data of each shared-assets
        /// file read since the previous pass, and the prefab with its
        /// transform once no script holds it.
        int unusedAssets;
    };
    const Step steps[] = {
        {"summit", -1, true, 1, "Summit", {"Boulder", "Keeper", "Lantern", "Summit", "Summit Flag"}, 2},
        {"", 2, false, 2, "Valley", {"Keeper", "Lantern", "Valley"}, 3},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.expectedLevelName);
        g_ScriptHeldAsset = step.scriptHoldsBoulder ? boulderID : 0;
        console.Clear();
        ASSERT_TRUE(LoadLevelAndWait(step.name, step.index)) << console.Text();

        EXPECT_EQ(GetLoadedLevel(), step.expectedLevel);
        EXPECT_EQ(GetLoadedLevelName(), step.expectedLevelName);
        EXPECT_EQ(LoadedGameObjectNames(), step.gameObjects);
        // The kept hierarchy is the same objects, still linked.
        GameObject* keeper = FindGameObjectNamed("Keeper");
        ASSERT_NE(keeper, nullptr);
        EXPECT_EQ(keeper->GetInstanceID(), keeperID);
        ASSERT_NE(FindGameObjectNamed("Lantern"), nullptr);
        EXPECT_EQ(FindGameObjectNamed("Lantern")->GetInstanceID(), lanternID);
        EXPECT_EQ(FindGameObjectNamed("Lantern")->GetTransformPtr()->GetParent(), keeper->GetTransformPtr());
        EXPECT_EQ(Object::FindObjectByInstanceID(boulderID) != nullptr, step.scriptHoldsBoulder);
        EXPECT_EQ(Object::FindObjectByInstanceID(menuID), nullptr);
        EXPECT_EQ(Object::FindObjectByInstanceID(menuTransformID), nullptr);

        EXPECT_EQ(console.Count("UnloadTime: "), 1) << console.Text();
        const std::string unloading = FormatString(
            "\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", step.unusedAssets,
            static_cast<int>(Object::GetInstanceIDTableSize()));
        EXPECT_EQ(console.Count(unloading), 1) << console.Text();
        EXPECT_EQ(console.Count("rror"), 0) << console.Text();
    }
    SetUnusedAssetScriptingHooks(UnusedAssetScriptingHooks());

    // Back to the first level: its objects come as a fresh copy beside the
    // kept ones, which the reload neither replaces nor overwrites.
    ASSERT_TRUE(LoadLevelAndWait("", 0)) << console.Text();
    EXPECT_EQ(LoadedGameObjectNames(),
              (std::vector<std::string>{"Keeper", "Keeper", "Lantern", "Lantern", "Menu", "Start Button"}));
    Object* keptKeeper = Object::FindObjectByInstanceID(keeperID);
    Object* keptLantern = Object::FindObjectByInstanceID(lanternID);
    ASSERT_NE(keptKeeper, nullptr);
    ASSERT_NE(keptLantern, nullptr);
    EXPECT_EQ(static_cast<GameObject*>(keptLantern)->GetTransformPtr()->GetParent(),
              static_cast<GameObject*>(keptKeeper)->GetTransformPtr());
    EXPECT_EQ(Object::FindObjectByInstanceID(menuID), nullptr);

    EXPECT_EQ(GetLoadedLevel(), 0);

    VeltoShutdown();
    EXPECT_EQ(GetPersistentManager(), nullptr);
}

/*
 * Runs whole level loads against small written level files and checks what is destroyed, what
 * survives, which steps run and how lightmaps are merged. A single load replaces the scene, an
 * additive load adds to it, and a main-data load joins the scene with only the input reset. The
 * tests observe this through the objects left in memory, the test player loop's record of
 * destructions, captured reports, and hooks that write to file-level globals. Those globals
 * outlive a test, so the install functions reset what they record before setting the hooks. Build
 * indices run one ahead of file numbers: level0 is loaded as 1, level1 as 2.
 */
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/levels/LevelLoadHooks.h"
#include "Runtime/player/levels/LevelLoadState.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/player/levels/tests/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_Steps;

/// Records the order of the level-load steps reached through the hooks.
void InstallRecordingHooks()
{
    g_Steps.clear();
    LevelLoadHooks& hooks = GetLevelLoadHooks();
    hooks.hideOnScreenKeyboard = [] { g_Steps.push_back("keyboard"); };
    hooks.resetPlatformInput = [] { g_Steps.push_back("input"); };
    hooks.didDestroyLevel = [] { g_Steps.push_back("destroyed"); };
    hooks.flushTextMeshGenerators = [] { g_Steps.push_back("text"); };
    hooks.dropTemporaryRenderTextures = [] { g_Steps.push_back("render textures"); };
    hooks.dropDeviceCachedState = [] { g_Steps.push_back("device"); };
    hooks.collectScriptingGarbage = [] { g_Steps.push_back("scripting"); };
    hooks.updateParticles = [] { g_Steps.push_back("particles"); };
    // Records the index as well, to show that the build index given to the load reaches this hook.
    hooks.sendLevelWasLoaded = [](int index) { g_Steps.push_back("loaded " + std::to_string(index)); };
    hooks.didLoadLevel = [] { g_Steps.push_back("callbacks"); };
}

class PausingAudio : public IAudio
{
public:
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void PauseVideoTextures() override { g_Steps.push_back("video paused"); }
    Object* CreateAudioClipFromDownload(WWW&, bool, bool, int) override { return nullptr; }
    Object* CreateAudioClipFromMemory(WWW&) override { return nullptr; }
    bool IsStreamableType(const char*) override { return false; }
    void* GetCustomFilterUnit(AudioCustomFilter&) override { return nullptr; }
    AudioCustomFilter* CreateCustomFilter(Behaviour&) override { return nullptr; }
    void* GetExistingCustomFilterUnit(AudioCustomFilter&) override { return nullptr; }
    void DestroyCustomFilter(AudioCustomFilter*) override {}
    void SetUnitBypass(void*, bool) override {}
    void AwakeAudioManager(int) override {}
};
} // namespace

class LevelLoading : public LevelLoadTest
{
protected:
    void SetUp() override
    {
        LevelLoadTest::SetUp();
        // Child hangs under Root while Loose has no parent, which gives two roots and one nested
        // object to tell the destruction passes apart.
        WriteLevel("level0", {{"Root", ""}, {"Child", "Root"}, {"Loose", ""}});
        WriteLevel("level1", {{"Other", ""}});
    }
};

TEST_F(LevelLoading, ASingleLoadReplacesTheSceneButKeepsKeptObjectsWithTheirIDs)
{
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadLevel));
    GameObject* child = FindGameObject("Child");
    ASSERT_NE(child, nullptr);
    const int childID = child->GetInstanceID();
    const int rootID = FindGameObject("Root")->GetInstanceID();
    // Only the child is kept explicitly. Root has to be reached from it, through the child's
    // transform and then the parent transform.
    KeepObjectAcrossLoads(child);

    ReportCapture capture;
    ASSERT_TRUE(LoadLevel("level1", 2, kLoadLevel));

    EXPECT_EQ(GameObjectNames(), (std::vector<std::string>{"Child", "Other", "Root"}));
    // The kept child took its parent, its transform and the parent's along, unchanged.
    ASSERT_EQ(Object::FindObjectByInstanceID(childID), FindGameObject("Child"));
    EXPECT_EQ(FindGameObject("Root")->GetInstanceID(), rootID);
    Transform* childTransform = FindGameObject("Child")->GetTransformPtr();
    ASSERT_NE(childTransform, nullptr);
    EXPECT_EQ(childTransform->GetParent(), FindGameObject("Root")->GetTransformPtr());
    EXPECT_EQ(m_Loop.m_DestroyedGameObjects, std::vector<std::string>{"Loose"});
    EXPECT_EQ(GetLoadedLevel(), 2);
    EXPECT_EQ(GetLoadedLevelName(), "End");
    EXPECT_EQ(capture.PrintedCount("UnloadTime: "), 1) << capture.Dump();
    // The list still holds just the child's ID: objects reached by reference go into a separate
    // set that is collected anew for a load, not into the list.
    EXPECT_EQ(GetLevelLoadState().keptObjects.size(), 1u);
}

TEST_F(LevelLoading, RootsAreDestroyedBeforeTheirChildren)
{
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadLevel));
    // Leaves only the second load's destructions to be counted below.
    m_Loop.m_DestroyedGameObjects.clear();
    ASSERT_TRUE(LoadLevel("level1", 2, kLoadLevel));
    // The stand-in destruction leaves children alone, so the child is met in the second pass.
    ASSERT_EQ(m_Loop.m_DestroyedGameObjects.size(), 3u);
    // Root and Loose are destroyed in the first pass in order of instance ID, so only the last
    // place is checked.
    EXPECT_EQ(m_Loop.m_DestroyedGameObjects.back(), "Child");
}

TEST_F(LevelLoading, AnAdditiveLoadKeepsTheCurrentObjectsAndTheLoadedLevel)
{
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadLevel));
    const int looseID = FindGameObject("Loose")->GetInstanceID();

    ReportCapture capture;
    ASSERT_TRUE(LoadLevel("level1", 2, kLoadAdditiveLevel));

    EXPECT_EQ(GameObjectNames(), (std::vector<std::string>{"Child", "Loose", "Other", "Root"}));
    EXPECT_EQ(FindGameObject("Loose")->GetInstanceID(), looseID);
    EXPECT_TRUE(m_Loop.m_DestroyedGameObjects.empty());
    // The additive load was given index 2, but the loaded level remains 1 and so keeps the name
    // Cave.
    EXPECT_EQ(GetLoadedLevel(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Cave");
    EXPECT_EQ(capture.PrintedCount("UnloadTime: "), 0);
}

TEST_F(LevelLoading, KeptObjectsThatWereDestroyedLeaveTheKeptList)
{
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadLevel));
    KeepObjectAcrossLoads(FindGameObject("Loose"));
    KeepObjectAcrossLoads(nullptr);
    KeepObjectAcrossLoads(FindGameObject("Root"));
    // The list is now Loose, 0, Root. Loose is not found, so Root's ID moves into its place and
    // the list becomes Root, 0. Root is found and stays; the 0 is then the last entry and is
    // dropped, leaving one.
    m_Loop.DestroyObjectImmediately(FindGameObject("Loose"), false);
    const int rootID = FindGameObject("Root")->GetInstanceID();

    ASSERT_TRUE(LoadLevel("level1", 2, kLoadLevel));

    ASSERT_EQ(GetLevelLoadState().keptObjects.size(), 1u);
    EXPECT_EQ(GetLevelLoadState().keptObjects[0], rootID);
}

TEST_F(LevelLoading, TheUnloadTimeIsPrintedAlsoWhenNothingIsDestroyed)
{
    ReportCapture capture;
    ASSERT_TRUE(LoadLevel("level1", 2, kLoadLevel));
    EXPECT_TRUE(m_Loop.m_DestroyedGameObjects.empty());
    // The time is printed after both destruction passes whether or not they found an object.
    EXPECT_EQ(capture.PrintedCount("UnloadTime: "), 1);
}

TEST_F(LevelLoading, AssetGameObjectsSurviveASingleLoad)
{
    WriteLevel("prefabs.assets", {{"Prefab", ""}});
    const int prefabID = m_Manager->GetInstanceIDFromPathAndFileID("prefabs.assets", 1);
    // The prefab must be in memory before the level load, or its survival would show nothing. It
    // is persistent, which is what keeps it out of the scene objects to destroy, as it is not on
    // the kept list.
    ASSERT_NE(m_Manager->LoadObject(prefabID), nullptr);

    ASSERT_TRUE(LoadLevel("level1", 2, kLoadLevel));

    EXPECT_NE(Object::FindObjectByInstanceID(prefabID), nullptr);
    EXPECT_EQ(GameObjectNames(), (std::vector<std::string>{"Other", "Prefab"}));
}

TEST_F(LevelLoading, ASingleLoadRunsItsStepsInOrder)
{
    InstallRecordingHooks();
    PausingAudio audio;
    SetIAudio(&audio);
    ASSERT_TRUE(LoadLevel("level1", 2, kLoadLevel));
    SetIAudio(nullptr);

    // The destroyed step comes after the old game objects and level managers are gone, and the
    // cleanup steps follow it. The level-loaded message is sent only after cleanup and the
    // particle update, with the didLoadLevel callbacks last.
    EXPECT_EQ(g_Steps, (std::vector<std::string>{"keyboard", "video paused", "destroyed", "input", "text",
                                                 "render textures", "device", "scripting", "particles",
                                                 "loaded 2", "callbacks"}));
    EXPECT_EQ(m_Loop.m_CollectCalls, 1);
}

TEST_F(LevelLoading, WithoutAudioOrHooksALoadStillCompletes)
{
    ASSERT_EQ(GetIAudio(), nullptr);
    ASSERT_TRUE(LoadLevel("level1", 2, kLoadLevel));
    EXPECT_EQ(GameObjectNames(), std::vector<std::string>{"Other"});
}

TEST_F(LevelLoading, AnAdditiveLoadNeitherDestroysNorCleansUp)
{
    InstallRecordingHooks();
    ASSERT_TRUE(LoadLevel("level1", 2, kLoadAdditiveLevel));
    // Not even the input reset runs here, unlike in a main-data load.
    EXPECT_TRUE(g_Steps.empty());
    EXPECT_EQ(m_Loop.m_CollectCalls, 0);
}

TEST_F(LevelLoading, TheFirstLevelJoinsWithoutDestroyingTheScene)
{
    WriteLevel("mainData", {{"First", ""}});
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadLevel));
    InstallRecordingHooks();

    ASSERT_TRUE(LoadLevel("mainData", 0, kLoadMainData));

    EXPECT_EQ(GameObjectNames(), (std::vector<std::string>{"Child", "First", "Loose", "Root"}));
    EXPECT_EQ(g_Steps, std::vector<std::string>{"input"});
    // The main-data load was given index 0, yet the index from the earlier single load stays.
    EXPECT_EQ(GetLoadedLevel(), 1);
}

TEST_F(LevelLoading, TheLoadedLevelFileIsClosedAfterItsObjectsAreIn)
{
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadLevel));
    EXPECT_FALSE(m_Manager->IsStreamLoaded("level0"));
    // Loading the same level again makes a second, separate set of objects.
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadAdditiveLevel));
    // Three objects from each of the two loads. The names repeat, so the count is what shows that
    // the second set did not replace the first.
    EXPECT_EQ(GameObjectNames().size(), 6u);
}

// ---------------------------------------------------------------------------
// Lightmaps of an additive level.

namespace
{
// The current level's lightmaps as the hooks report them: mode 1, which is named Dual below, and
// three lightmaps.
int g_CurrentMode = 1;
int g_CurrentCount = 3;
// The value -1 means that the offset hook has not run.
int g_OffsetGiven = -1;
int g_Appended = 0;

void InstallLightmapHooks()
{
    g_OffsetGiven = -1;
    g_Appended = 0;
    LevelLoadHooks& hooks = GetLevelLoadHooks();
    hooks.getLightmapCount = [](Object* settings) {
        // Null asks about the current level, and an object asks about the settings that came with
        // the loaded one.
        return settings ? static_cast<LevelTestLightmapSettings*>(settings)->m_Count : g_CurrentCount;
    };
    hooks.getLightmapsMode = [](Object* settings) {
        return settings ? static_cast<LevelTestLightmapSettings*>(settings)->m_Mode : g_CurrentMode;
    };
    hooks.getLightmapsModeName = [](int mode) -> const char* {
        static const char* const names[] = {"Single", "Dual", "Directional"};
        // Modes outside 0 to 2 have no name and give null.
        return mode >= 0 && mode < 3 ? names[mode] : nullptr;
    };
    hooks.offsetLightmapIndices = [](AwakeQueue&, int offset) { g_OffsetGiven = offset; };
    hooks.appendLightmaps = [](Object&) { ++g_Appended; };
}
} // namespace

class AdditiveLightmaps : public LevelLoadTest
{
protected:
    // Writes level0 with one game object and a lightmap settings object, so that the load brings
    // in settings to merge or discard.
    void WriteLightmappedLevel(int mode, int count)
    {
        LevelTestLightmapSettings* settings = ProduceObject<LevelTestLightmapSettings>();
        settings->m_Mode = mode;
        settings->m_Count = count;
        WriteLevel("level0", {{"Lit", ""}}, {settings});
    }
    // Without an output vector, the search is used just for its count.
    static int LightmapSettingsInMemory() { return Object::FindObjectsOfClass(ClassID(LightmapSettings), nullptr, false); }
};

TEST_F(AdditiveLightmaps, ADifferentModeIsReportedAndTheCurrentOneKept)
{
    InstallLightmapHooks();
    WriteLightmappedLevel(2, 4);
    ReportCapture capture;
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadAdditiveLevel));

    EXPECT_EQ(capture.Count("The loaded level has a different lightmaps mode than the current one. Current: Dual. "
                            "Loaded: Directional. Will use: Dual."),
              1)
        << capture.Dump();
    // The loaded level's indices are shifted by the 3 lightmaps already present, not by its own 4.
    // The differing mode does not stop the merge.
    EXPECT_EQ(g_OffsetGiven, g_CurrentCount);
    EXPECT_EQ(g_Appended, 1);
    // The loaded settings object does not outlive the load, even though its lightmaps were
    // appended.
    EXPECT_EQ(LightmapSettingsInMemory(), 0);
    EXPECT_NE(FindGameObject("Lit"), nullptr);
}

TEST_F(AdditiveLightmaps, SettingsWithoutLightmapsAreOnlyDestroyed)
{
    struct Case
    {
        bool hooks;
        int mode;
        int count;
    };
    // The first case has a differing mode but no lightmaps, so there is nothing to report or
    // merge. The second has four lightmaps but no hook to count them, and is treated the same way.
    // The case with hooks comes first because installing them also resets the append counter that
    // both cases check.
    for (const Case& c : {Case{true, 2, 0}, Case{false, 2, 4}})
    {
        SCOPED_TRACE(c.hooks ? "with hooks" : "without hooks");
        // Clears the hooks of the previous round, which the case without hooks would otherwise
        // inherit.
        GetLevelLoadHooks() = LevelLoadHooks();
        if (c.hooks)
            InstallLightmapHooks();
        WriteLightmappedLevel(c.mode, c.count);
        ReportCapture capture;
        ASSERT_TRUE(LoadLevel("level0", 1, kLoadAdditiveLevel));
        EXPECT_EQ(capture.Count("different lightmaps mode"), 0);
        EXPECT_EQ(g_Appended, 0);
        EXPECT_EQ(LightmapSettingsInMemory(), 0);
    }
}

TEST_F(AdditiveLightmaps, TheSameModeMergesQuietly)
{
    InstallLightmapHooks();
    // Uses the current mode itself, so the merge goes ahead with two lightmaps and no report about
    // the mode.
    WriteLightmappedLevel(g_CurrentMode, 2);
    ReportCapture capture;
    ASSERT_TRUE(LoadLevel("level0", 1, kLoadAdditiveLevel));
    EXPECT_EQ(capture.Count("different lightmaps mode"), 0);
    EXPECT_EQ(g_Appended, 1);
}

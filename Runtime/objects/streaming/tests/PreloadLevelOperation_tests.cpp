/*
 * Runs level, resource and unload operations through the preload manager and checks what gets
 * loaded, in which order objects awake and when an operation counts as done. Each test that loads
 * objects first writes small data files, then starts an operation and pumps the manager's updates,
 * or drains its queue, until the operation ends. The fixture's recording player loop shows which
 * integration ran and with which classes. A finished operation still carries the creator's
 * reference, which the test releases itself.
 */
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/objects/streaming/LoadResourceAsync.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/PreloadManagerHooks.h"
#include "Runtime/objects/streaming/UnloadUnusedAssetsOperation.h"
#include "Runtime/objects/streaming/tests/PreloadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using Names = std::vector<std::string>;

TEST_F(PreloadTest, AHeldLevelStaysAtNinetyPercentThenIntegratesInAwakeOrder)
{
    // Value 10 and count 2 give the assets 10 and 11, with a preload list in front of them.
    WriteSharedAssets("held.shared", 10, 2);
    // File order puts an asset before the level manager; awake order does not.
    WriteObjects("held.level", {NewAsset(1), NewManager<PreloadTestLevelManager>(2), NewAsset(3)});
    PreloadLevelOperation* level = PreloadLevelOperation::LoadLevel("held.level", "held.shared", 4, kLoadLevel, false);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->HasMainThreadStep());
    level->SetAllowSceneActivation(false);
    ContinuationRecord record;
    level->SetContinuation(ContinuationRecord::Call, nullptr, &record, ContinuationRecord::Cleanup);

    // Progress stops at 0.9 once only the held main-thread step is left.
    ASSERT_TRUE(UpdateUntil([&] { return level->GetProgress() >= 0.9f; }));
    // Twenty more updates give a step that ignores the hold ample chance to run, and the checks
    // below would then see it.
    for (int frame = 0; frame < 20; ++frame)
        GetPreloadManager().Update();
    EXPECT_FLOAT_EQ(level->GetProgress(), 0.9f);
    EXPECT_FALSE(level->IsDone());
    EXPECT_EQ(record.calls, 0);
    EXPECT_TRUE(m_Loop.m_Integrations.empty());
    // The listed assets came first and are in memory; the level's objects wait.
    EXPECT_EQ(LoadedTestObjects(), (Names{"asset 10", "asset 11"}));
    EXPECT_EQ(AwakeLog(), (Names{"asset 10", "asset 11"}));

    level->SetAllowSceneActivation(true);
    // One update is enough here, because only the integration was still waiting.
    GetPreloadManager().Update();
    EXPECT_TRUE(level->IsDone());
    EXPECT_FLOAT_EQ(level->GetProgress(), 1.0f);
    ASSERT_EQ(m_Loop.m_Integrations.size(), 1u);
    const RecordingPlayerLoop::Integration& integration = m_Loop.m_Integrations[0];
    EXPECT_EQ(integration.kind, "single");
    EXPECT_EQ(integration.buildIndex, 4);
    EXPECT_EQ(integration.levelPath, "held.level");
    EXPECT_EQ(m_Loop.m_LoadedLevels, (Names{"held.level"}));
    // The shared assets awoke while the level was held. Of the level's own objects, manager 2
    // comes before assets 1 and 3, although it was written between them.
    EXPECT_EQ(AwakeLog(), (Names{"asset 10", "asset 11", "level manager 2", "asset 1", "asset 3"}));
    // This list is sorted as text, so "asset 10" stands before "asset 3".
    EXPECT_EQ(LoadedTestObjects(), (Names{"asset 1", "asset 10", "asset 11", "asset 3", "level manager 2"}));

    // The continuation call and the return of the queue's reference can come later than the done
    // flag, so both are awaited before the last reference is dropped.
    ASSERT_TRUE(UpdateUntil([&] { return record.calls == 1 && level->GetReferenceCount() == 1; }));
    level->Release();
}

TEST_F(PreloadTest, LevelsNeverLoadGlobalManagersAndAdditiveOnesOnlyTheirLightmapSettings)
{
    const struct
    {
        const char* name;
        LoadKind kind;
        const char* integration;
        // Classes in the order of the awake queue's stages, not in file order.
        std::vector<int> awakeQueueClasses;
        Names loaded;
    } cases[] = {
        {"single", kLoadLevel, "single",
         {ClassID_PreloadTestLevelManager, ClassID_PreloadTestLightmapSettings, ClassID_PersistentTestAsset},
         {"asset 4", "level manager 2", "lightmap settings 3"}},
        {"additive", kLoadAdditiveLevel, "additive",
         {ClassID_PreloadTestLightmapSettings, ClassID_PersistentTestAsset},
         {"asset 4", "lightmap settings 3"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(c.name) + ".level";
        // Both cases write the same four objects, so a different result can only come from the
        // load kind. Global manager 1 is expected in neither case, and level manager 2 only in the
        // single one.
        WriteObjects(path, {NewManager<PreloadTestGlobalManager>(1), NewManager<PreloadTestLevelManager>(2),
                            NewManager<PreloadTestLightmapSettings>(3), NewAsset(4)});
        // Cleared so that entry 0 below belongs to this case and not to the one before.
        m_Loop.m_Integrations.clear();
        PreloadLevelOperation* level = PreloadLevelOperation::LoadLevel(path, "", 1, c.kind, false);
        ASSERT_TRUE(UpdateUntil([&] { return level->IsDone(); }));
        ASSERT_EQ(m_Loop.m_Integrations.size(), 1u);
        EXPECT_EQ(m_Loop.m_Integrations[0].kind, c.integration);
        EXPECT_EQ(m_Loop.m_Integrations[0].classIDs, c.awakeQueueClasses);
        EXPECT_EQ(LoadedTestObjects(), c.loaded);
        level->Release();
        // Objects left over from the single case, such as "level manager 2", would otherwise show
        // up in the additive case's list.
        DestroyLoadedTestObjects();
    }
}

TEST_F(PreloadTest, TheFirstLevelLoadsFromTheMainDataFileBeforeTheDrainReturns)
{
    WriteSharedAssets("sharedassets0.assets", 20, 2);
    WriteObjects("mainData", {NewManager<PreloadTestGlobalManager>(1), NewManager<PreloadTestLevelManager>(2),
                              NewAsset(3)});
    PreloadLevelOperation* level =
        PreloadLevelOperation::LoadLevel("mainData", "sharedassets0.assets", 0, kLoadMainData, true);
    ASSERT_NE(level, nullptr);
    {
        // DrainQueue blocks until the work is done. If it hangs, the watchdog ends the process
        // after 30 seconds instead of leaving the run stuck.
        Watchdog watchdog(30, "DrainQueue for the first level");
        // No update is pumped here, so the drain alone has to run both the loading and the
        // main-thread step.
        GetPreloadManager().DrainQueue();
    }
    EXPECT_TRUE(level->IsDone());
    EXPECT_FLOAT_EQ(level->GetProgress(), 1.0f);
    ASSERT_EQ(m_Loop.m_Integrations.size(), 1u);
    EXPECT_EQ(m_Loop.m_Integrations[0].kind, "first");
    EXPECT_EQ(m_Loop.m_Integrations[0].classIDs,
              (std::vector<int>{ClassID_PreloadTestLevelManager, ClassID_PersistentTestAsset}));
    EXPECT_EQ(m_Loop.m_LoadedLevels, (Names{"mainData"}));
    EXPECT_EQ(LoadedTestObjects(), (Names{"asset 20", "asset 21", "asset 3", "level manager 2"}));
    // Checked without waiting: the queue's reference must be back by the time the drain returns.
    EXPECT_EQ(level->GetReferenceCount(), 1);
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    level->Release();
}

TEST_F(PreloadTest, AMissingLevelFileIsReportedAndTheLoadStillEnds)
{
    // Capturing starts before the load, so the report is counted whenever it is made.
    ReportCapture capture;
    PreloadLevelOperation* level = PreloadLevelOperation::LoadLevel("missing.level", "", 2, kLoadLevel, false);
    ASSERT_TRUE(UpdateUntil([&] { return level->IsDone(); }));
    EXPECT_EQ(capture.Count("The level 'missing.level' could not be opened"), 1) << capture.Dump();
    ASSERT_EQ(m_Loop.m_Integrations.size(), 1u);
    // The integration still takes place, but with an empty awake queue.
    EXPECT_TRUE(m_Loop.m_Integrations[0].classIDs.empty());
    level->Release();
}

TEST_F(PreloadTest, ResourcesLoadWithTheirDependenciesOrAreDoneAtOnceWhenThereAreNone)
{
    WriteObjects("resources.assets", {NewAsset(1), NewAsset(2), NewAsset(3), NewAsset(4)});
    const std::vector<int> ids = IDsOf("resources.assets", 1, 4);
    // The resource names assets 3 and 1, and asset 3 depends on assets 2 and 1. Asset 1 is thus
    // reached twice but must be listed once, and asset 4 is not reached at all.
    m_Loop.m_Resources["icons/a"] = {ids[2], ids[0]};
    m_Loop.m_Dependencies[ids[2]] = {ids[1], ids[0]};

    PreloadLevelOperation* missing = LoadResourceAsync("icons/none");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FLOAT_EQ(missing->GetProgress(), 1.0f);
    // An operation with nothing to load is not queued, so the creator's reference is the only one.
    EXPECT_EQ(missing->GetReferenceCount(), 1);
    EXPECT_EQ(GetPreloadManager().GetQueuedCount(), 0u);
    missing->Release();

    PreloadLevelOperation* found = LoadResourceAsync("icons/a");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetLoadKind(), kLoadResource);
    EXPECT_FALSE(found->HasMainThreadStep());
    EXPECT_FALSE(found->IsDone());
    EXPECT_EQ(std::vector<int>(found->GetPreloadList().begin(), found->GetPreloadList().end()),
              (std::vector<int>{ids[0], ids[1], ids[2]}));
    ContinuationRecord record;
    found->SetContinuation(ContinuationRecord::Call, nullptr, &record, ContinuationRecord::Cleanup);
    ASSERT_TRUE(UpdateUntil([&] { return found->IsDone(); }));
    // Done is written last: whoever sees it sees every object integrated.
    EXPECT_FLOAT_EQ(found->GetProgress(), 1.0f);
    EXPECT_EQ(LoadedTestObjects(), (Names{"asset 1", "asset 2", "asset 3"}));
    ASSERT_TRUE(UpdateUntil([&] { return record.calls == 1; }));
    // Resources go into memory without any of the player loop's level integrations.
    EXPECT_TRUE(m_Loop.m_Integrations.empty());
    found->Release();
}

TEST_F(PreloadTest, StepsBeforeTheIntegrationSpendTheSlicesBudgetSoOneObjectGoesPerSlice)
{
    WriteObjects("slow.assets", {NewAsset(1), NewAsset(2), NewAsset(3), NewAsset(4)});
    const std::vector<int> ids = IDsOf("slow.assets", 1, 4);
    // Uploads that take longer than the lowest priority's whole budget.
    PreloadManagerHooks hooks;
    // The busy loop lasts one and a half times the low-priority budget, so the time is used up
    // before the first object of a slice is integrated. One object must still go through per
    // slice, or loading would make no progress.
    hooks.uploadPendingTextures = [] {
        const double until = GetTimeSinceStartup() + 1.5 * PreloadManager::GetIntegrationBudgetSeconds(kLowPriority);
        while (GetTimeSinceStartup() < until)
        {
        }
    };
    SetPreloadManagerHooks(&hooks);
    GetPreloadManager().SetThreadPriority(kLowPriority);

    PreloadLevelOperation* operation = PreloadLevelOperation::LoadAssets(kLoadResource, ids.data(), ids.size());
    ASSERT_NE(operation, nullptr);
    size_t mostPerSlice = 0;
    size_t awoken = 0;
    ASSERT_TRUE(UpdateUntil([&] {
        // UpdateUntil calls this before each update, so the difference is the number of objects
        // awoken by a single update. Log sizes 0, 1, 2 give a maximum of 1.
        mostPerSlice = std::max(mostPerSlice, AwakeLog().size() - awoken);
        awoken = AwakeLog().size();
        return operation->IsDone();
    }));
    // The hooks are a local variable handed over by address, so they are taken away before the
    // test ends.
    SetPreloadManagerHooks(nullptr);
    EXPECT_EQ(LoadedTestObjects(), (Names{"asset 1", "asset 2", "asset 3", "asset 4"}));
    EXPECT_EQ(mostPerSlice, 1u);
    operation->Release();
}

TEST_F(PreloadTest, UnloadingUnusedAssetsWaitsItsTurnAndCountsScriptReferences)
{
    const std::vector<RecordingOperation*> before = {new RecordingOperation(1, true, false)};
    GetPreloadManager().AddToQueue(before[0]);
    UnloadUnusedAssetsOperation* unload = UnloadUnusedAssetsOperation::Create();
    ASSERT_NE(unload, nullptr);
    EXPECT_FALSE(unload->IsDone());
    ASSERT_TRUE(UpdateUntil([&] { return unload->IsDone(); }));
    // The recording operation was queued first and has to be finished by the time the unload is
    // done.
    EXPECT_TRUE(before[0]->IsDone());
    // Exactly one collection ran, and it was told to count script references.
    EXPECT_EQ(m_Loop.m_UnloadCalls, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(unload->GetProgress(), 1.0f);
    ASSERT_TRUE(UpdateUntil([&] { return unload->GetReferenceCount() == 1; }));
    unload->Release();
    before[0]->Release();
}

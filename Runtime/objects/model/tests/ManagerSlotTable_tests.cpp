#include "Runtime/objects/model/ManagerSlotTable.h"

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/tests/ManagersTestSupport.h"
#include "Runtime/objects/serialize/AwakeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// Every test starts and ends with no manager in memory and the slots resolved.
struct ManagerScope
{
    ManagerScope()
    {
        DestroyAllManagers();
        ManagerSlotTable::ResolveClassIDs();
    }
    ~ManagerScope()
    {
        DestroyAllManagers();
        ManagerSlotTable::ResolveClassIDs();
    }
};

std::vector<GameManager*> MakeAllGlobalManagers(const std::set<int>& except = {})
{
    std::vector<GameManager*> made;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        const int classID = GetManagerSlotTable().classID[slot];
        if (except.count(classID) == 0)
            made.push_back(MakeManager(classID));
    }
    return made;
}
} // namespace

TEST(ManagerSlotTable, ResolvesSlotClassesInSlotOrder)
{
    const int expected[kManagerSlotCount] = {
        ClassID(PlayerSettings),   ClassID(InputManager),    ClassID(TagManager),
        ClassID(AudioManager),     ClassID(ScriptMapper),    ClassID(MonoManager),
        ClassID(GraphicsSettings), ClassID(TimeManager),     ClassID(DelayedCallManager),
        ClassID(PhysicsManager),   ClassID(BuildSettings),   ClassID(QualitySettings),
        ClassID(ResourceManager),  ClassID(NetworkManager),  ClassID(MasterServerInterface),
        ClassID(NavMeshLayers),    ClassID(Physics2DSettings), ClassID(SceneSettings),
        ClassID(RenderSettings),   ClassID(HaloManager),     ClassID(LightmapSettings),
        ClassID(NavMeshSettings),
    };
    ManagerScope scope;
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        EXPECT_EQ(GetManagerSlotTable().classID[slot], expected[slot]) << "slot " << slot;
        EXPECT_EQ(Object::GetClassNameByID(expected[slot]), ManagerSlotTable::GetSlotClassName(slot));
        const bool level = IsDerivedFrom(expected[slot], ClassID(LevelGameManager));
        EXPECT_EQ(level, slot >= kGlobalManagerSlotCount) << "slot " << slot;
    }
}

TEST(ManagerSlotTable, OutOfRangeSlotIsReportedAndAnswersNull)
{
    ManagerScope scope;
    OutputCapture capture;
    EXPECT_EQ(GetManagerFromSlot(kManagerSlotCount), nullptr);
    EXPECT_EQ(GetManagerFromSlot(-1), nullptr);
    SetManagerInSlot(kManagerSlotCount, nullptr);
    EXPECT_EQ(capture.CountReports("out of range"), 3);
}

TEST(GameManager, DestroyedManagerLeavesNoSlotPointingAtIt)
{
    ManagerScope scope;
    GameManager* time = MakeManager(ClassID(TimeManager));
    GameManager* input = MakeManager(ClassID(InputManager));
    SetManagerInSlot(kTimeManagerSlot, time);
    SetManagerInSlot(kPhysicsManagerSlot, time);
    SetManagerInSlot(kInputManagerSlot, input);

    DestroyObjectAndFree(time);

    EXPECT_EQ(GetManagerFromSlot(kTimeManagerSlot), nullptr);
    EXPECT_EQ(GetManagerPtrFromSlot(kPhysicsManagerSlot), nullptr);
    EXPECT_EQ(GetManagerFromSlot(kInputManagerSlot), input);
}

TEST(GameManager, AnswersItsClassNameAndIgnoresNetworkHooks)
{
    ManagerScope scope;
    GameManager* render = MakeManager(ClassID(RenderSettings));
    EXPECT_STREQ(render->GetName(), "RenderSettings");
    render->Disconnect();
    render->NetworkUpdate();
    EXPECT_TRUE(IsGameRunning());
}

TEST(ValidateGlobalManagers, ReportsMissingAndDoubledGlobalManagersOnly)
{
    struct Case
    {
        const char* what;
        std::set<int> missing;
        std::vector<int> extra;
        std::string expected;
    };
    const Case cases[] = {
        {"all present", {}, {}, ""},
        {"missing time, two inputs: in slot order", {ClassID(TimeManager)}, {ClassID(InputManager)},
         " Too many instances of InputManager Missing TimeManager"},
        {"two missing in slot order", {ClassID(Physics2DSettings), ClassID(PlayerSettings)}, {},
         " Missing PlayerSettings Missing Physics2DSettings"},
        {"doubled level managers say nothing", {}, {ClassID(NavMeshSettings), ClassID(NavMeshSettings)}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ManagerScope scope;
        MakeAllGlobalManagers(c.missing);
        for (int classID : c.extra)
            MakeManager(classID);

        EXPECT_EQ(ValidateGlobalManagers(), c.expected);
        for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        {
            const int classID = GetManagerSlotTable().classID[slot];
            const bool single = c.missing.count(classID) == 0 &&
                                std::count(c.extra.begin(), c.extra.end(), classID) == 0;
            EXPECT_EQ(GetManagerFromSlot(slot) != nullptr, single) << "slot " << slot;
        }
        EXPECT_EQ(GetManagerFromSlot(kNavMeshSettingsSlot), nullptr);
    }
}

TEST(ValidateGlobalManagers, FillsLevelSlotsWithTheirOnlyManagerAndClearsStaleOnes)
{
    ManagerScope scope;
    MakeAllGlobalManagers();
    GameManager* render = MakeManager(ClassID(RenderSettings));
    GameManager* stale = MakeManager(ClassID(HaloManager));
    SetManagerInSlot(kSceneSettingsSlot, stale);

    EXPECT_EQ(ValidateGlobalManagers(), "");
    EXPECT_EQ(GetManagerFromSlot(kRenderSettingsSlot), render);
    EXPECT_EQ(GetManagerFromSlot(kHaloManagerSlot), stale);
    EXPECT_EQ(GetManagerFromSlot(kSceneSettingsSlot), nullptr);
}

TEST(ValidateGlobalManagers, UnregisteredSlotClassIsNeverMissing)
{
    ManagerScope scope;
    MakeAllGlobalManagers({ClassID(AudioManager)});
    GetManagerSlotTable().classID[kAudioManagerSlot] = -1;
    EXPECT_EQ(ValidateGlobalManagers(), "");
    EXPECT_EQ(GetManagerFromSlot(kAudioManagerSlot), nullptr);
}

TEST(RebuildManagerSlots, AwakesQueuedManagersThenSlotsThemAndMakesMissingOnes)
{
    ManagerScope scope;
    const std::vector<GameManager*> globals = MakeAllGlobalManagers();
    ASSERT_EQ(ValidateGlobalManagers(), "");

    GameManager* scene = MakeManager(ClassID(SceneSettings));
    GameManager* lightmaps = MakeManager(ClassID(LightmapSettings));
    Object* asset = Object::CreateByClassID(kTestAssetClassID);
    AwakeQueue queue(kMemTempAlloc);
    queue.Add(*scene);
    queue.Add(*lightmaps);
    queue.Add(*asset);
    const int managerStage = AwakeQueue::GetStage(ClassID(SceneSettings));
    const int assetStage = AwakeQueue::GetStage(kTestAssetClassID);
    ASSERT_NE(managerStage, assetStage);

    OutputCapture capture;
    RebuildManagerSlots(queue);

    EXPECT_EQ(GetFakeRecord(scene)->awakeModes, std::vector<int>{kDidLoadFromDiskThreaded});
    EXPECT_EQ(GetFakeRecord(lightmaps)->awakeModes, std::vector<int>{kDidLoadFromDiskThreaded});
    EXPECT_EQ(queue.GetStageSize(managerStage), 0u);
    EXPECT_EQ(queue.GetStageSize(assetStage), 1u);

    EXPECT_EQ(GetManagerFromSlot(kSceneSettingsSlot), scene);
    EXPECT_EQ(GetManagerFromSlot(kLightmapSettingsSlot), lightmaps);
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        EXPECT_EQ(GetManagerFromSlot(slot), globals[static_cast<size_t>(slot)]) << "slot " << slot;

    // A level without these gets defaults made from code, quietly.
    for (int slot : {kRenderSettingsSlot, kHaloManagerSlot, kNavMeshSettingsSlot})
    {
        GameManager* made = GetManagerFromSlot(slot);
        ASSERT_NE(made, nullptr) << "slot " << slot;
        EXPECT_EQ(made->GetClassID(), GetManagerSlotTable().classID[slot]);
        FakeManagerRecord* record = GetFakeRecord(made);
        EXPECT_EQ(record->resetCount, 1);
        EXPECT_EQ(record->awakeModes, std::vector<int>{kDefaultAwakeFromLoad});
        EXPECT_EQ(record->assignedName, ManagerSlotTable::GetSlotClassName(slot));
        EXPECT_LT(made->GetInstanceID(), 0);
    }
    EXPECT_TRUE(capture.Reports().empty());
    DestroyObjectAndFree(asset);
}

TEST(RebuildManagerSlots, SeveralManagersOfAClassAreLoggedAndTheLowestAddressWins)
{
    ManagerScope scope;
    MakeAllGlobalManagers();
    GameManager* first = MakeManager(ClassID(NavMeshSettings));
    GameManager* second = MakeManager(ClassID(NavMeshSettings));
    AwakeQueue queue(kMemTempAlloc);

    OutputCapture capture;
    RebuildManagerSlots(queue);

    ASSERT_EQ(capture.Reports().size(), 1u);
    const OutputCapture::Report& report = capture.Reports()[0];
    EXPECT_EQ(report.message, "Multiple managers are loaded of type: NavMeshSettings");
    EXPECT_EQ(report.mode, kLogModeError);
    EXPECT_EQ(report.instanceID, 0);
    EXPECT_EQ(GetManagerFromSlot(kNavMeshSettingsSlot), std::min(first, second));
}

TEST(RebuildManagerSlots, UnregisteredSlotClassStaysEmpty)
{
    ManagerScope scope;
    MakeAllGlobalManagers();
    GetManagerSlotTable().classID[kHaloManagerSlot] = -1;
    AwakeQueue queue(kMemTempAlloc);
    RebuildManagerSlots(queue);
    EXPECT_EQ(GetManagerFromSlot(kHaloManagerSlot), nullptr);
    std::vector<Object*> halos;
    EXPECT_EQ(Object::FindObjectsOfClass(ClassID(HaloManager), &halos, false), 0);
}

TEST(DestroyLevelManagers, DestroysLevelManagersAndKeepsGlobalOnes)
{
    ManagerScope scope;
    const std::vector<GameManager*> globals = MakeAllGlobalManagers();
    AwakeQueue queue(kMemTempAlloc);
    RebuildManagerSlots(queue);

    std::vector<int> levelIDs;
    for (int slot = kGlobalManagerSlotCount; slot < kManagerSlotCount; ++slot)
        levelIDs.push_back(GetManagerFromSlot(slot)->GetInstanceID());

    dynamic_array<int> collected(kMemTempAlloc);
    CollectLevelManagerIDs(collected);
    EXPECT_EQ(collected.get_memory_label(), kMemDynamicArray);
    EXPECT_EQ(std::vector<int>(collected.begin(), collected.end()), levelIDs);

    RecordingPlayerLoop playerLoop;
    DestroyLevelManagers();

    EXPECT_EQ(playerLoop.m_Destroyed, levelIDs);
    for (int id : levelIDs)
        EXPECT_EQ(Object::FindObjectByInstanceID(id), nullptr);
    for (int slot = kGlobalManagerSlotCount; slot < kManagerSlotCount; ++slot)
        EXPECT_EQ(GetManagerFromSlot(slot), nullptr) << "slot " << slot;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        EXPECT_EQ(GetManagerFromSlot(slot), globals[static_cast<size_t>(slot)]) << "slot " << slot;
}

TEST(DestroyLevelManagers, LevelChangeReplacesLevelManagersOnly)
{
    ManagerScope scope;
    MakeAllGlobalManagers();
    AwakeQueue firstLevel(kMemTempAlloc);
    GameManager* oldRender = MakeManager(ClassID(RenderSettings));
    firstLevel.Add(*oldRender);
    RebuildManagerSlots(firstLevel);
    GameManager* time = GetManagerFromSlot(kTimeManagerSlot);
    ASSERT_EQ(GetManagerFromSlot(kRenderSettingsSlot), oldRender);
    const int oldRenderID = oldRender->GetInstanceID();

    DestroyLevelManagers();
    GameManager* newRender = MakeManager(ClassID(RenderSettings));
    AwakeQueue secondLevel(kMemTempAlloc);
    secondLevel.Add(*newRender);
    RebuildManagerSlots(secondLevel);

    EXPECT_EQ(Object::FindObjectByInstanceID(oldRenderID), nullptr);
    EXPECT_EQ(GetManagerFromSlot(kRenderSettingsSlot), newRender);
    EXPECT_EQ(GetManagerFromSlot(kTimeManagerSlot), time);
}

#include "Runtime/objects/model/GlobalManagerLoading.h"

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/tests/ManagersTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
const char kMainData[] = "mainData";

struct GlobalManagersScope
{
    GlobalManagersScope()
    {
        DestroyAllManagers();
        ManagerSlotTable::ResolveClassIDs();
    }
    ~GlobalManagersScope()
    {
        DestroyAllManagers();
        ManagerSlotTable::ResolveClassIDs();
    }
};

const int kPreloadedSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot,
                               kQualitySettingsSlot};
} // namespace

TEST(PreloadGlobalManagerSettings, OpensTheMainDataFileAndSlotsTheFiveSettingsManagers)
{
    GlobalManagersScope scope;
    FakeMainData mainData;
    mainData.AddObject(kMainData, kTestAssetClassID);
    mainData.AddGlobalManagers(kMainData, {});
    mainData.AddObject(kMainData, ClassID(RenderSettings));
    ASSERT_FALSE(mainData.IsOpen(kMainData));

    EXPECT_EQ(PreloadGlobalManagerSettings(kMainData), "");

    EXPECT_TRUE(mainData.IsOpen(kMainData));
    for (int slot : kPreloadedSlots)
    {
        GameManager* manager = GetManagerFromSlot(slot);
        ASSERT_NE(manager, nullptr) << "slot " << slot;
        EXPECT_EQ(manager->GetClassID(), GetManagerSlotTable().classID[slot]);
        EXPECT_TRUE(manager->IsPersistent());
    }
    EXPECT_EQ(mainData.m_Loads.size(), 5u);
    EXPECT_EQ(GetManagerFromSlot(kTimeManagerSlot), nullptr);
    EXPECT_EQ(GetManagerFromSlot(kTagManagerSlot), nullptr);
}

TEST(PreloadGlobalManagerSettings, MissingSettingsManagerStopsWithSlotAndPosition)
{
    struct Case
    {
        int missingClassID;
        const char* expected;
    };
    const Case cases[] = {
        {ClassID(PlayerSettings), "Could..... not preload global game manager #0   i=0"},
        {ClassID(InputManager), "Could..... not preload global game manager #1   i=1"},
        {ClassID(BuildSettings), "Could..... not preload global game manager #10   i=2"},
        {ClassID(GraphicsSettings), "Could..... not preload global game manager #6   i=3"},
        {ClassID(QualitySettings), "Could..... not preload global game manager #11   i=4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        GlobalManagersScope scope;
        FakeMainData mainData;
        mainData.AddGlobalManagers(kMainData, {c.missingClassID});

        EXPECT_EQ(PreloadGlobalManagerSettings(kMainData), c.expected);
        // The ones before the gap are in place; the gap is empty.
        for (int slot : kPreloadedSlots)
        {
            const int classID = GetManagerSlotTable().classID[slot];
            if (classID == c.missingClassID)
                break;
            EXPECT_NE(GetManagerFromSlot(slot), nullptr) << "slot " << slot;
        }
        for (int slot : kPreloadedSlots)
        {
            if (GetManagerSlotTable().classID[slot] == c.missingClassID)
            {
                EXPECT_EQ(GetManagerFromSlot(slot), nullptr);
            }
        }
    }
}

TEST(PreloadGlobalManagerSettings, NoReadableFileFailsAtTheFirstManager)
{
    const char kFirst[] = "Could..... not preload global game manager #0   i=0";
    {
        GlobalManagersScope scope;
        EXPECT_EQ(PreloadGlobalManagerSettings(kMainData), kFirst);
    }
    {
        GlobalManagersScope scope;
        FakeMainData mainData;
        mainData.AddGlobalManagers("otherData", {});
        EXPECT_EQ(PreloadGlobalManagerSettings(kMainData), kFirst);
        EXPECT_TRUE(mainData.m_Loads.empty());
    }
}

TEST(PlayerLoadGlobalManagers, MakesAMissingManagerFromCodeAndGoesOn)
{
    GlobalManagersScope scope;
    FakeMainData mainData;
    mainData.AddGlobalManagers(kMainData, {ClassID(TimeManager)});
    const int levelManagerID = mainData.AddObject(kMainData, ClassID(RenderSettings));
    const int assetID = mainData.AddObject(kMainData, kTestAssetClassID);
    ASSERT_EQ(PreloadGlobalManagerSettings(kMainData), "");
    std::vector<GameManager*> preloaded;
    for (int slot : kPreloadedSlots)
        preloaded.push_back(GetManagerFromSlot(slot));

    OutputCapture capture;
    EXPECT_EQ(PlayerLoadGlobalManagers(kMainData), "");

    EXPECT_EQ(capture.ConsoleLines(), std::vector<std::string>{"Loading manager failed, creating from code 5\n"});
    EXPECT_TRUE(capture.Reports().empty());
    GameManager* time = GetManagerFromSlot(kTimeManagerSlot);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetClassID(), ClassID(TimeManager));
    EXPECT_STREQ(time->GetName(), "TimeManager");
    FakeManagerRecord* record = GetFakeRecord(time);
    EXPECT_EQ(record->resetCount, 1);
    EXPECT_EQ(record->awakeModes, std::vector<int>{kDefaultAwakeFromLoad});
    EXPECT_EQ(record->assignedName, "TimeManager");
    EXPECT_EQ(time->GetMemoryLabel(), kMemBaseObject);

    for (size_t i = 0; i < preloaded.size(); ++i)
        EXPECT_EQ(GetManagerFromSlot(kPreloadedSlots[i]), preloaded[i]);
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        EXPECT_NE(GetManagerFromSlot(slot), nullptr) << "slot " << slot;

    // Every global manager of the file was read once; nothing else was.
    std::vector<int> loads = mainData.m_Loads;
    std::sort(loads.begin(), loads.end());
    EXPECT_EQ(std::adjacent_find(loads.begin(), loads.end()), loads.end());
    EXPECT_EQ(loads.size(), static_cast<size_t>(kGlobalManagerSlotCount - 1));
    EXPECT_EQ(std::count(loads.begin(), loads.end(), levelManagerID), 0);
    EXPECT_EQ(std::count(loads.begin(), loads.end(), assetID), 0);
    EXPECT_EQ(mainData.m_SkipReservedCount, 1);
}

TEST(PlayerLoadGlobalManagers, UnregisteredSlotClassIsLeftEmptyQuietly)
{
    GlobalManagersScope scope;
    FakeMainData mainData;
    mainData.AddGlobalManagers(kMainData, {ClassID(AudioManager)});
    GetManagerSlotTable().classID[kAudioManagerSlot] = -1;

    OutputCapture capture;
    EXPECT_EQ(PlayerLoadGlobalManagers(kMainData), "");
    EXPECT_TRUE(capture.ConsoleLines().empty());
    EXPECT_EQ(GetManagerFromSlot(kAudioManagerSlot), nullptr);
}

TEST(PlayerLoadGlobalManagers, ExtraManagerInMemoryStopsTheStart)
{
    GlobalManagersScope scope;
    FakeMainData mainData;
    mainData.AddGlobalManagers(kMainData, {});
    MakeManager(ClassID(InputManager));

    EXPECT_EQ(PlayerLoadGlobalManagers(kMainData), "PlayerLoadGlobalManagers:  Too many instances of InputManager\n");
    EXPECT_EQ(GetManagerFromSlot(kInputManagerSlot), nullptr);
    EXPECT_EQ(mainData.m_SkipReservedCount, 0);
}

TEST(PlayerLoadGlobalManagers, WithoutAPersistentManagerEveryManagerIsMadeFromCode)
{
    GlobalManagersScope scope;
    OutputCapture capture;
    EXPECT_EQ(PlayerLoadGlobalManagers(kMainData), "");

    std::vector<std::string> expected;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        expected.push_back(FormatString("Loading manager failed, creating from code %d\n",
                                        GetManagerSlotTable().classID[slot]));
        EXPECT_NE(GetManagerFromSlot(slot), nullptr) << "slot " << slot;
    }
    EXPECT_EQ(capture.ConsoleLines(), expected);

    // The reserved run-time range was skipped.
    Object* later = Object::CreateByClassID(kTestAssetClassID);
    EXPECT_LT(later->GetInstanceID(), Object::kReservedRuntimeInstanceIDCounter);
    DestroyObjectAndFree(later);
}

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/GraphicsSettings.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

extern std::vector<LogCapture::Entry> g_StartUpReports;

namespace
{
struct PlayerManagerClass
{
    int classID;
    const char* name;
    int slot;
    GameManager* (*getPtr)();
};

template <class T, T* (*Getter)()>
GameManager* SlotGetter()
{
    return Getter();
}

const PlayerManagerClass kPlayerManagerClasses[] = {
    {ClassID(TimeManager), "TimeManager", kTimeManagerSlot, &SlotGetter<TimeManager, &GetTimeManagerPtr>},
    {ClassID(InputManager), "InputManager", kInputManagerSlot, &SlotGetter<InputManager, &GetInputManagerPtr>},
    {ClassID(GraphicsSettings), "GraphicsSettings", kGraphicsSettingsSlot,
     &SlotGetter<GraphicsSettings, &GetGraphicsSettingsPtr>},
    {ClassID(QualitySettings), "QualitySettings", kQualitySettingsSlot,
     &SlotGetter<QualitySettings, &GetQualitySettingsPtr>},
    {ClassID(PlayerSettings), "PlayerSettings", kPlayerSettingsSlot,
     &SlotGetter<PlayerSettings, &GetPlayerSettingsPtr>},
    {ClassID(BuildSettings), "BuildSettings", kBuildSettingsSlot, &SlotGetter<BuildSettings, &GetBuildSettingsPtr>},
};
} // namespace

TEST(RegisterPlayerClasses, EveryManagerIsAProducibleGlobalManagerInItsSlot)
{
    for (const PlayerManagerClass& entry : kPlayerManagerClasses)
    {
        SCOPED_TRACE(entry.name);
        const ClassTypeInfo* info = Object::FindClassTypeInfo(entry.classID);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->className, entry.name);
        ASSERT_NE(info->base, nullptr);
        EXPECT_EQ(info->base->classID, ClassID(GlobalGameManager));
        EXPECT_FALSE(info->isAbstract);
        EXPECT_NE(info->factory, nullptr);
        EXPECT_EQ(GetManagerSlotTable().classID[entry.slot], entry.classID);

        LogCapture capture;
        GameManager* manager = CreateGameManagerFromCode(entry.classID);
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetClassID(), entry.classID);
        EXPECT_STREQ(manager->GetName(), entry.name);
        EXPECT_TRUE(manager->IsDerivedFromClassID(ClassID(GlobalGameManager)));
        DestroyObjectAndFree(manager);
        EXPECT_TRUE(capture.Entries().empty());
    }
}

TEST(RegisterPlayerClasses, TakesTheClassTablesPlaceWithoutAClash)
{
    // A stub of the class table registered first would make the player's a
    // reported duplicate, and leave the class without a factory.
    for (const LogCapture::Entry& report : g_StartUpReports)
        ADD_FAILURE() << report.message;
    for (const PlayerManagerClass& entry : kPlayerManagerClasses)
    {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(ClassRegistry::GetCallbacks(entry.classID).registerTypeInfo,
                  GetRegisterClassInfoFunction(entry.classID));
    }
    EXPECT_EQ(GetRegisterClassInfoFunction(ClassID(TimeManager)), &TimeManager::RegisterClassInfo);
}

TEST(ManagerGetters, ReadTheManagerOfTheirSlot)
{
    for (const PlayerManagerClass& entry : kPlayerManagerClasses)
    {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.getPtr(), nullptr);
        GameManager* manager = CreateGameManagerFromCode(entry.classID);
        SetManagerInSlot(entry.slot, manager);
        EXPECT_EQ(entry.getPtr(), manager);
        DestroyObjectAndFree(manager);
        EXPECT_EQ(entry.getPtr(), nullptr);
    }
}

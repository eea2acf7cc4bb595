/*
 * Checks that module slots read as null until something is installed, and that the colour space
 * reads as -1 while the player settings slot is empty.
 */
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/player/modules/tests/StubTerrainManager.h"
#include "Runtime/player/managers/PlayerSettings.h"

#include <gtest/gtest.h>

TEST(ModuleInterfaces, SlotsAreEmptyUntilAModuleInstallsItself)
{
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetIRaycast(), nullptr);
    EXPECT_EQ(GetITerrainManager(), nullptr);
    EXPECT_EQ(GetIAudio(), nullptr);
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetIAnimationStateNetworkProvider(), nullptr);
    EXPECT_EQ(g_IPhysics2D, nullptr);

    StubTerrainManager terrain;
    // The stub lives on the stack, so the slot must be emptied before the test returns.
    SetITerrainManager(&terrain);
    EXPECT_EQ(GetITerrainManager(), &terrain);
    SetITerrainManager(nullptr);
    EXPECT_EQ(GetITerrainManager(), nullptr);
}

TEST(ModuleInterfaces, TheColourSpaceIsUnknownWithoutPlayerSettings)
{
    GameManager* previous = GetManagerPtrFromSlot(kPlayerSettingsSlot);
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
    EXPECT_EQ(CurrentColorSpace(), -1);

    // Settings already in the slot are reused; only settings created here are freed at the end.
    GameManager* settings = previous != nullptr ? previous : CreateGameManagerFromCode(ClassID(PlayerSettings));
    ASSERT_NE(settings, nullptr);
    SetManagerInSlot(kPlayerSettingsSlot, settings);
    EXPECT_EQ(CurrentColorSpace(), static_cast<PlayerSettings*>(settings)->GetDesiredColorSpace());
    // Restored before the free, so the slot does not keep a pointer to destroyed settings.
    SetManagerInSlot(kPlayerSettingsSlot, previous);
    if (previous == nullptr)
        DestroyObjectAndFree(settings);
}

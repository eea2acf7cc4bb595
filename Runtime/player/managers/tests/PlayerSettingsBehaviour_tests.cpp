#include "Runtime/objects/model/CursorState.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/tests/FakeSettingsServices.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

TEST(PlayerSettingsBehaviour, AutoRotationIsAskedPerOrientation)
{
    ManagerScope<PlayerSettings> player;
    player->allowedAutorotateToPortrait = true;
    player->allowedAutorotateToPortraitUpsideDown = false;
    player->allowedAutorotateToLandscapeRight = false;
    player->allowedAutorotateToLandscapeLeft = true;

    struct Case
    {
        int orientation;
        bool allowed;
        bool reported;
    };
    const Case cases[] = {{0, true, false},  {1, false, false}, {2, false, false},
                          {3, true, false},  {4, false, true},  {-1, false, true}, {1000, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        LogCapture capture;
        EXPECT_EQ(player->GetAutoRotationAllowed(c.orientation), c.allowed);
        EXPECT_EQ(capture.Count("orientation out of range"), c.reported ? 1 : 0);
        if (c.reported)
        {
            EXPECT_EQ(capture.Entries()[0].mode, 1);
        }
    }
}

TEST(PlayerSettingsBehaviour, ConsistencyClampsRenderingPathAndColorSpace)
{
    struct Case
    {
        int renderingPath, colorSpace;
        int wantPath, wantSpace;
    };
    const Case cases[] = {{1, 0, 1, 0}, {7, 5, 2, 1}, {-3, -1, 0, 0}, {2, 1, 2, 1}, {0, 2, 0, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.renderingPath << ", " << c.colorSpace);
        ManagerScope<PlayerSettings> player;
        player->m_RenderingPath = c.renderingPath;
        player->m_ActiveColorSpace = c.colorSpace;
        player->m_MobileRenderingPath = 9;
        player->CheckConsistency();
        EXPECT_EQ(player->m_RenderingPath, c.wantPath);
        EXPECT_EQ(player->m_ActiveColorSpace, c.wantSpace);
        EXPECT_EQ(player->GetMobileRenderingPath(), 9) << "only the two fields are checked";
    }
}

TEST(PlayerSettingsBehaviour, DesiredColorSpaceNeedsLinearRendering)
{
    ManagerScope<PlayerSettings> player;
    player->m_ActiveColorSpace = 1;
    EXPECT_EQ(player->GetDesiredColorSpace(), 0) << "no device renders linear by default";

    FakeRenderingServices rendering;
    EXPECT_EQ(player->GetDesiredColorSpace(), 0);
    rendering.m_LinearSupported = true;
    EXPECT_EQ(player->GetDesiredColorSpace(), 1);
    player->m_ActiveColorSpace = 0;
    EXPECT_EQ(player->GetDesiredColorSpace(), 0);
}

namespace
{
// The cursor state keeps only the texture's instance ID, so any object in the
// instance-ID table stands in for the cursor texture.
class CursorFixture : public ::testing::Test
{
protected:
    CursorFixture() : texture(ProduceObject<GameObject>()) { CursorState::Destroy(); }
    ~CursorFixture() override
    {
        DestroyObjectAndFree(texture);
        CursorState::Destroy();
    }

    void SetCursor(PlayerSettings& player) const
    {
        player.defaultCursor = PPtr<Texture2DClassName>::FromInstanceID(texture->GetInstanceID());
        player.cursorHotspot = Vector2f(4.0f, 12.0f);
    }

    Object* texture;
    FakeRenderingServices rendering;
};

TEST_F(CursorFixture, AwakeAfterLoadingAppliesTheDefaultCursorWhenADeviceExists)
{
    struct Case
    {
        AwakeFromLoadMode mode;
        bool deviceCreated;
        bool applied;
    };
    const Case cases[] = {
        {kDidLoadFromDisk, true, true},           {kDidLoadThreaded, true, true},
        {kDidLoadFromDisk, false, false},         {kDefaultAwakeFromLoad, true, false},
        {kDidLoadFromDiskThreaded, true, false},  {kInstantiateOrCreateFromCodeAwakeFromLoad, true, false},
        {kActivateAwakeFromLoad, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.deviceCreated ? " with" : " without") << " a device");
        CursorState::Destroy();
        rendering.m_DeviceCreated = c.deviceCreated;
        ManagerScope<PlayerSettings> player;
        SetCursor(*player);
        player->AwakeAfterLoad(c.mode);

        const CursorRecord& cursor = CursorState::Get().GetDefaultCursor();
        EXPECT_EQ(cursor.textureInstanceID, c.applied ? texture->GetInstanceID() : 0);
        EXPECT_EQ(cursor.hotSpotX, c.applied ? 4.0f : 0.0f);
        EXPECT_EQ(cursor.hotSpotY, c.applied ? 12.0f : 0.0f);
        EXPECT_EQ(CursorState::Get().HasChanged(), c.applied);
    }
}

TEST_F(CursorFixture, AMissingOrUnsetCursorLeavesTheCursorAlone)
{
    rendering.m_DeviceCreated = true;
    ManagerScope<PlayerSettings> player;
    player->cursorHotspot = Vector2f(1.0f, 1.0f);
    player->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(CursorState::Get().HasChanged());

    // An ID nothing answers to, neither in memory nor in a file.
    player->defaultCursor = PPtr<Texture2DClassName>::FromInstanceID(123456);
    player->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(CursorState::Get().HasChanged());
    EXPECT_EQ(CursorState::Get().GetDefaultCursor().textureInstanceID, 0);
}

TEST_F(CursorFixture, GraphicsInitialisationAppliesTheCursorOfTheSlottedSettings)
{
    const ClassCallback graphicsInitialize = ClassRegistry::GetCallbacks(ClassID(PlayerSettings)).graphicsInitialize;
    ASSERT_NE(graphicsInitialize, nullptr);

    // Before the manager exists there is nothing to apply.
    graphicsInitialize();
    EXPECT_FALSE(CursorState::Get().HasChanged());

    // Loaded before the device existed, so awake did not apply it.
    ManagerScope<PlayerSettings> player;
    SetCursor(*player);
    player->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(CursorState::Get().HasChanged());

    SetManagerInSlot(kPlayerSettingsSlot, player.get());
    rendering.m_DeviceCreated = true;
    graphicsInitialize();
    EXPECT_TRUE(CursorState::Get().HasChanged());
    EXPECT_EQ(CursorState::Get().GetDefaultCursor().textureInstanceID, texture->GetInstanceID());
    EXPECT_EQ(CursorState::Get().GetCurrentCursor().hotSpotY, 12.0f);
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
}

} // namespace

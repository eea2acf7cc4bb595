// The screen manager through the engine's own start and shutdown, once per
// process: the installed hooks make it at start, the entry points hand it the
// player settings' orientations, and the shutdown releases it.

#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenState.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/loop/tests/LoopTestSupport.h"
#include "Runtime/player/managers/PlayerSettings.h"

#include <gtest/gtest.h>

namespace
{
int g_OrientationSettingsChanges = 0;

TEST(ScreenEngineStart, TheEngineMakesTheScreenManagerAndHandsItTheOrientationSettings)
{
    PlayerDataFolder folder;
    ConsoleCapture console;
    InstallScreenManagerHooks();
    SetVeltoOrientationSettingsChangedCallback([] { ++g_OrientationSettingsChanges; });
    EngineEntryHooks& hooks = GetEngineEntryHooks();
    hooks.exitProcess = [](int code) { FAIL() << "exit " << code; };
    ASSERT_EQ(GetScreenManagerPtr(), nullptr);

    VeltoLoadEngine(folder.BundlePath().c_str());
    ASSERT_NE(GetScreenManagerPtr(), nullptr) << console.Text();
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    ASSERT_NE(settings, nullptr);

    // One report per orientation switch of the settings.
    EXPECT_EQ(g_OrientationSettingsChanges, 4);
    const struct
    {
        int bit;
        bool allowed;
    } switches[] = {{1, settings->allowedAutorotateToPortrait},
                    {2, settings->allowedAutorotateToPortraitUpsideDown},
                    {4, settings->allowedAutorotateToLandscapeLeft},
                    {8, settings->allowedAutorotateToLandscapeRight}};
    for (const auto& s : switches)
        EXPECT_EQ(VeltoIsOrientationAllowed(s.bit), s.allowed) << s.bit;
    static const int kRequested[] = {1, 2, 4, 3, 5};
    ASSERT_GE(settings->defaultScreenOrientation, 0);
    ASSERT_LE(settings->defaultScreenOrientation, 4);
    EXPECT_EQ(VeltoRequestedOrientation(), kRequested[settings->defaultScreenOrientation]);

    // The surface the shell reports is the screen scripts see.
    VeltoUpdateSurfaceSize(750, 1334, 1);
    EXPECT_EQ(GetScreenManager().GetWidth(), 750);
    EXPECT_EQ(GetScreenManager().GetHeight(), 1334);

    EXPECT_TRUE(PlayerCleanup(true, true));
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    EXPECT_EQ(console.Count("rror"), 0) << console.Text();
    SetVeltoOrientationSettingsChangedCallback(nullptr);
    hooks = EngineEntryHooks();
}
} // namespace

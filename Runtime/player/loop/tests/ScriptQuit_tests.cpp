// A quit asked for by a script ends the frame driver's step: the forced
// cleanup (the scripts hear "OnApplicationQuit" once and cannot cancel), the
// static cleanup, then the process exit with code 0, seen here through the
// exit hook. The player is torn down at the end, so this program holds one
// test.

#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/loop/tests/LoopTestSupport.h"
#include "Runtime/player/managers/InputManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// What happened at the end of the process, in order.
std::vector<std::string> g_Ending;

void RecordStaticCleanup()
{
    // The engine is gone by then: no persistent manager, no objects.
    g_Ending.push_back(GetPersistentManager() == nullptr && Object::GetInstanceIDTableSize() == 0
                           ? "static cleanup after the engine"
                           : "static cleanup with the engine up");
}

void RecordExit(int code)
{
    g_Ending.push_back("exit " + std::to_string(code));
}

/// A script's Update that asks to quit.
void QuitFromScript()
{
    GetInputManager().m_ShouldQuit = true;
}
} // namespace

TEST(ScriptQuit, EndsTheProcessWithCodeZeroAfterTheForcedCleanup)
{
    PlayerDataFolder folder;
    SetExtraClassRegistration(&RegisterLoopTestClasses);
    ConsoleCapture console;
    ASSERT_TRUE(PlayerInitEngineNoGraphics(folder.DataPath(), folder.BundlePath())) << console.Text();
    ASSERT_TRUE(PlayerInitEngineGraphics()) << console.Text();
    VeltoLoadFirstLevel();
    MakeProbeObject();
    EngineEntryHooks& hooks = GetEngineEntryHooks();
    hooks.playerStaticCleanup = &RecordStaticCleanup;
    hooks.exitProcess = &RecordExit;
    ProbeLog& probes = GetProbeLog();

    // Paused, the frame entry neither steps nor looks at the quit flag.
    VeltoSetPaused(true);
    GetInputManager().m_ShouldQuit = true;
    const unsigned int frames = GetPlayerLoopState().frameCount;
    VeltoRunFrame();
    EXPECT_EQ(GetPlayerLoopState().frameCount, frames);
    EXPECT_TRUE(g_Ending.empty());
    EXPECT_EQ(probes.quits, 0);
    GetInputManager().m_ShouldQuit = false;
    VeltoSetPaused(false);

    VeltoRunFrame();
    EXPECT_TRUE(g_Ending.empty());

    // The script asks during the step and, told of the quit, clears the flag
    // again: too late, the quit is forced.
    GetPlayerLoopHooks().NavMeshUpdate = &QuitFromScript;
    probes.cancelQuit = true;
    VeltoRunFrame();
    GetPlayerLoopHooks() = PlayerLoopHooks();

    EXPECT_EQ(GetPlayerLoopState().frameCount, frames + 2);
    EXPECT_EQ(probes.quits, 1);
    EXPECT_EQ(g_Ending, (std::vector<std::string>{"static cleanup after the engine", "exit 0"}));
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_EQ(console.Count("rror"), 0) << console.Text();

    // A frame the shell still sends after the exit finds the player stopped.
    VeltoRunFrame();
    EXPECT_EQ(g_Ending.size(), 2u);
    hooks = EngineEntryHooks();
}

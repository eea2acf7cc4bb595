/*
 * Runs the child side of a relaunch test: it starts the player from the command line, carries out
 * one role and reports through the exit code or standard output. IsRelaunchedPlayer recognises the
 * option, then RunRelaunchedPlayer checks the argument count before it reads any role. Both roles
 * go through StartPlayer, so the second process can read back what the first one stored in the
 * same sandbox.
 */
#include "Runtime/player/loop/tests/RelaunchedPlayer.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/QualitySettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kUsageError = 2;
constexpr int kQuitReturned = 3;

/// A script's Update that asks to quit.
void QuitFromScript()
{
    // Only raises the flag; the frame entry acts on it later in the same VeltoRunFrame call.
    GetInputManager().m_ShouldQuit = true;
}

/// As the shell starts it; the graphics device does not exist in this build.
bool StartPlayer(const char* bundle, const char* sandbox)
{
    HostFoundation::SetSandboxRoot(sandbox);
    VeltoLoadEngine(bundle);
    if (!PlayerInitEngineGraphics())
        return false;
    VeltoLoadFirstLevel();
    return true;
}
} // namespace

bool IsRelaunchedPlayer(int argc, char** argv)
{
    return argc >= 2 && std::strcmp(argv[1], kRelaunchedPlayerOption) == 0;
}

int RunRelaunchedPlayer(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: %s %s <bundle> <sandbox> set-quality <level> | print-quality\n", argv[0],
                     kRelaunchedPlayerOption);
        return kUsageError;
    }
    const std::string role = argv[4];
    // The exact count guarantees argv[5] exists; a known role with a wrong count ends as an
    // unknown role.
    if (role == "set-quality" && argc == 6)
    {
        if (!StartPlayer(argv[2], argv[3]))
            return EXIT_FAILURE;
        // "VeltoEngine.QualitySettings::set_currentLevel".
        GetQualitySettings().SetCurrentIndex(std::atoi(argv[5]), true);
        GetPlayerLoopHooks().NavMeshUpdate = &QuitFromScript;
        VeltoRunFrame();
        // Reached only when the quit did not end the process inside the frame.
        return kQuitReturned;
    }
    if (role == "print-quality" && argc == 5)
    {
        if (!StartPlayer(argv[2], argv[3]))
            return EXIT_FAILURE;
        std::printf("%s%d\n", kCurrentQualityLine, GetQualitySettings().GetCurrentIndex());
        // Standard output is buffered when piped, so the line is pushed out before shutdown
        // begins.
        std::fflush(stdout);
        VeltoShutdown();
        return EXIT_SUCCESS;
    }
    std::fprintf(stderr, "unknown role: %s\n", role.c_str());
    return kUsageError;
}

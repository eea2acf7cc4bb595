// The player's process entry: the port's options and scenario are checked
// first, then the shell prepares itself, the engine statics and the command
// line are recorded, the modules and native entries registered, and the
// application runs until it terminates.

#include "Classes/PlayerAppController.h"
#include "Classes/PlayerEntrySteps.h"
#include "Classes/PlayerFrameLimit.h"
#include "Classes/PlayerInterruptQuit.h"
#include "Classes/PlayerOptions.h"
#include "Runtime/platform/ios/gfx/PlatformGfxDevice.h"
#include "Classes/PlayerScenarioServices.h"
#include "Classes/PlayerScreenshot.h"
#include "Classes/PlayerShownLog.h"
#include "Classes/PlayerStartupReport.h"
#include "Classes/PlayerUnreadFrames.h"
#include "Classes/ShellEngineHooks.h"
#include "Classes/Velto/WWWConnection.h"
#include "Host/AudioKit/AudioKit.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/Reelcast/ReelcastSDK.h"
#include "Host/SDL/SDLEventSource.h"
#include "Host/Scenario/ScenarioDriver.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/bindings/core/ScriptRandomGenerator.h"
#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/core/utilities/CommandLine.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/player/loop/PlayerLoop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

// Sets up everything the run needs before ApplicationMain, which returns only when the application
// has ended, then takes it down again. The run loop is handed plain pointers to locals of this
// function, so each must stay alive during the run and be removed before returning. The exit
// status is 2 for a bad command line, 1 for a scenario that fails to load or a screenshot that
// fails to be written, -1 when the shell cannot be prepared, else 0.
int main(int argc, char** argv)
{
    // Checked before unknown options, so asking for help wins even next to a misspelt option.
    if (WantsPlayerHelp(argc, argv))
    {
        std::fputs(PlayerOptionsHelp().c_str(), stdout);
        return 0;
    }
    if (const std::string unknown = FindUnknownPlayerArgument(argc, argv); !unknown.empty())
    {
        std::fprintf(stderr, "player: unknown option \"%s\"\n%s", unknown.c_str(), PlayerOptionsHelp().c_str());
        return 2;
    }
    PlayerStartupReport startupReport;
    // ReadPlayerOptions is given no argv, so the command line has to be parsed before it.
    ParseCommandLine(argc, argv);
    PlayerOptions options;
    std::string error;
    if (!ReadPlayerOptions(options, error))
    {
        // A bad value is a bad command line, as an unknown option is.
        std::fprintf(stderr, "player: %s\n", error.c_str());
        return 2;
    }
    // Stays empty without a scenario path; the later steps test it to learn whether a scenario is
    // running.
    std::optional<HostScenario::ScenarioDriver> scenario;
    if (!options.scenarioPath.empty())
    {
        HostScenario::Scenario loaded;
        if (!HostScenario::LoadScenario(options.scenarioPath, loaded, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        scenario.emplace(std::move(loaded));
    }
    // The bundle is the folder that holds the data folder: /games/demo/Data gives /games/demo. The
    // option beats VELTO_BUNDLE_PATH, and the default beside the executable is set only when that
    // variable is missing or empty.
    if (!options.dataFolder.empty())
    {
        std::error_code ignored;
        const std::filesystem::path data = std::filesystem::absolute(options.dataFolder, ignored);
        HostFoundation::SetBundlePath(data.parent_path().string());
    }
    else if (const char* bundle = std::getenv("VELTO_BUNDLE_PATH"); bundle == nullptr || *bundle == '\0')
        HostFoundation::SetBundlePath(DefaultPlayerBundleFolder(HostFoundation::GetExecutableFolder()));

    MakeShellSingletonsFirst();
    if (!PrepareShellAndEngineStatics(argc, argv))
        return -1;

    HostUIKit::RunLoop& runLoop = HostUIKit::RunLoop::Main();
    // A missing display is reported but does not end the run; the steps below then go on as for a
    // run without a window.
    if (!StartPlayerDisplay(options.headless))
        std::fprintf(stderr, "player: no GL display; the graphics device cannot start\n");
    // Asked of the display itself and not of options.headless, because starting the display may
    // have failed.
    const bool windowed = HostOpenGLES::IsGLDisplayWindowed();
    if (windowed)
        std::fprintf(stderr, "player: close the window (or Ctrl-C) to quit\n");
    else if (!scenario && options.frameLimit == 0)
        std::fprintf(stderr, "player: headless with neither -scenario nor -frames: quit with Ctrl-C; "
                             "-frames N quits after N loop steps\n");
    // Headless runs the virtual clock unless -realclock asks for the real one.
    const bool realClock = windowed || options.realClock;
    runLoop.SetClock(realClock ? HostUIKit::RunLoop::Clock::Real : HostUIKit::RunLoop::Clock::Virtual);
    // On the virtual clock a load's frames follow its data, not the threads'
    // timing, and the scripts are told (VELTO_CLOCK) so that theirs do too.
    // VELTO_LOADS_PACING=clock keeps the real clock's pacing headless (a benchmark's baseline).
    const char* pacing = std::getenv("VELTO_LOADS_PACING");
    // Headless on the virtual clock this is true when the variable is unset or holds anything but
    // "clock"; on the real clock it is false whatever the variable says.
    PreloadManager::SetPacedByData(!realClock && (pacing == nullptr || std::strcmp(pacing, "clock") != 0));
    SetWWWRequestPacing(realClock ? 0 : WebRequestPacingFromSetting(std::getenv("VELTO_WEB_PACING")));
    // Both branches override what the environment brought along: an inherited "virtual" must not
    // reach the scripts of a run on the real clock.
    if (!realClock)
        setenv("VELTO_CLOCK", "virtual", 1);
    else
        unsetenv("VELTO_CLOCK");

    // Declared outside the block so that it lives through ApplicationMain, as the run loop keeps
    // using the pointer.
    std::unique_ptr<HostSDL::SDLEventSource> windowEvents;
    if (windowed)
    {
        windowEvents = std::make_unique<HostSDL::SDLEventSource>(
            static_cast<SDL_Window*>(HostOpenGLES::GetGLDisplayWindow()));
        runLoop.AddEventSource(windowEvents.get());
    }
    if (scenario)
    {
        RegisterPlayerScenarioServices();
        scenario->AddToRunLoop();
    }
    std::optional<PlayerShownLog> shownLog;
    if (options.shownLog)
    {
        shownLog.emplace(!options.screenshotPath.empty());
        runLoop.AddEventSource(&*shownLog);
    }
    // Built even without a limit, since the frame skipping below may take its address, but it
    // joins the run loop only when the limit is above 0.
    PlayerFrameLimit frameLimit(options.frameLimit, options.memoryOverview, options.frameStats);
    if (options.frameLimit > 0)
        runLoop.AddEventSource(&frameLimit);
    runLoop.AddEventSource(&startupReport);
    PlayerInterruptQuit interruptQuit;
    runLoop.AddEventSource(&interruptQuit);
    // The exit's screenshot reads the frames before the frame limit; without
    // one, the run's last frame is not known beforehand (a game quits itself).
    std::optional<PlayerUnreadFrames> unreadFrames;
    // Needs a headless run. With an exit screenshot it also needs a frame limit: a screenshot with
    // -frames 100 qualifies, the same without -frames does not.
    if (options.skipUnreadFrames && !windowed && (options.screenshotPath.empty() || options.frameLimit > 0))
    {
        // Refresh numbers at which a frame is wanted, and those at which the application is
        // resigned, sent to the background or ended.
        std::vector<uint64_t> shots, stops;
        // Both arms yield a vector by value, which the loop keeps alive until it ends; without a
        // scenario it is empty and both lists stay empty.
        for (const HostScenario::ScenarioEvent& event :
             scenario ? scenario->GetScenario().events : std::vector<HostScenario::ScenarioEvent>{})
        {
            using Kind = HostScenario::ScenarioEventKind;
            if (event.kind == Kind::Screenshot)
                shots.push_back(event.refresh);
            else if (event.kind == Kind::Resign || event.kind == Kind::Background || event.kind == Kind::Quit ||
                     event.kind == Kind::Terminate)
                stops.push_back(event.refresh);
        }
        unreadFrames.emplace(std::move(shots), std::move(stops),
                             options.screenshotPath.empty() ? nullptr : &frameLimit);
        runLoop.AddEventSource(&*unreadFrames);
    }

    InstallShellEngineHooks();
    SetPlatformForceGLES2(options.gles2);
    AudioKit::OutputOptions audio;
    // Points into the options' own string, so options must stay unchanged while the audio output
    // may read it. Null means no capture.
    audio.captureWavPath = options.audioWavPath.empty() ? nullptr : options.audioWavPath.c_str();
    audio.forceSDL = options.sdlAudio;
    audio.headless = !windowed;
    AudioKit::SetOutputOptions(audio);
    SetJobSchedulerWorkerCount(options.jobWorkers);
    if (options.noRecording)
        HostReelcast::ReelcastSDK::Shared().SetSupported(false);
    // The flag decides, not the value, so a given seed of 0 is applied too.
    if (options.seedGiven)
        ScriptRandomGenerator::SetSeed(options.seed);
    const bool scenarioShots = scenario && HostScenario::ScenarioTakesScreenshots(scenario->GetScenario());
    const bool keepFrames = !options.screenshotPath.empty() || scenarioShots;
    if (scenarioShots)
    {
        // Relative names are the folder's the player was started in.
        std::error_code ignored;
        // Taken now and captured by value, so a later change of the working folder does not move
        // the pictures. Joining keeps an absolute path as it is: /tmp/a.png stays /tmp/a.png.
        const std::filesystem::path started = std::filesystem::current_path(ignored);
        HostScenario::SetScenarioScreenshotHandler([started](const std::string& path, std::string& error) {
            return WriteMainDisplayScreenshot((started / path).string(), error);
        });
    }
    if (!options.screenshotPath.empty())
    {
        RequestScreenshotAtExit(options.screenshotPath);
        // A game that quits itself leaves through the shell's exit, inside ApplicationMain.
        SetShellExitHook([](int& code) {
            // A failed write turns only a successful exit into 1; a code of 3 stays 3.
            if (!WriteRequestedScreenshot() && code == 0)
                code = 1;
        });
    }
    HostUIKit::ApplicationMain(argc, argv, [keepFrames] { return std::make_unique<PlayerAppController>(keepFrames); });

    std::printf("player: %u loop steps in %llu refreshes\n", GetPlayerLoopState().frameCount,
                static_cast<unsigned long long>(runLoop.GetRefreshCount()));
    // The main run loop outlives this function, so the sources come off before the locals behind
    // them are destroyed.
    runLoop.RemoveEventSource(&frameLimit);
    runLoop.RemoveEventSource(&startupReport);
    runLoop.RemoveEventSource(&interruptQuit);
    if (unreadFrames)
        runLoop.RemoveEventSource(&*unreadFrames);
    if (shownLog)
        runLoop.RemoveEventSource(&*shownLog);
    if (windowEvents)
        runLoop.RemoveEventSource(windowEvents.get());
    if (scenario)
        scenario->RemoveFromRunLoop();
    // The scenario is off the loop by now, so no event can still ask for a picture.
    HostScenario::SetScenarioScreenshotHandler(nullptr);

    ReleaseShellSingletons();

    // The hook goes first: from here on the screenshot is written directly below, and its result
    // becomes the exit status.
    SetShellExitHook(nullptr);
    // Written while the display is still up; EndPlayerDisplay must stay after it.
    const bool written = WriteRequestedScreenshot();
    EndPlayerDisplay();
    return written ? 0 : 1;
}

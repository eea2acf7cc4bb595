/*
 * Exercises the screen manager from both sides: script requests through the manager, and the
 * shell's reports and queries through the flat entry points, which meet in the shared screen
 * record. The tests compare the recorded request, the size the shell would rebuild at and the size
 * scripts read, since these differ between a request and the next report. One test replaces the
 * fixture's manager through the installed hooks and puts hooks and manager back. The last two run
 * the base class alone, with a subclass that records the resolution calls it receives.
 */
#include "Host/Foundation/HostApplication.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenState.h"
#include "Runtime/platform/ios/screen/tests/ScreenTestSupport.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <utility>
#include <vector>

namespace
{
using ScreenManagerTest = ScreenFixture;

// What the shell would rebuild the surface at: the turned request, or the surface size where none
// is set.
std::pair<unsigned, unsigned> WantedResolution()
{
    unsigned width = 0, height = 0;
    VeltoGetRequestedResolution(&width, &height);
    return {width, height};
}

// The raw record, so that a dropped request shows as 0 or -1 and not as the surface size.
std::pair<int, int> Requested()
{
    return {GetScreenState().requestedWidth, GetScreenState().requestedHeight};
}

std::pair<int, int> ScreenSize()
{
    return {GetScreenManager().GetWidth(), GetScreenManager().GetHeight()};
}

struct RequestCase
{
    const char* name;
    /// 0: none requested.
    int requestedOrientation;
    /// The current orientation comes from a surface of this shape (0 x 0: none reported).
    unsigned surfaceWidth, surfaceHeight;
    // The size as the script passes it, and below it the size expected in the record after
    // turning.
    int width, height;
    int expectedWidth, expectedHeight;
};

TEST_F(ScreenManagerTest, ResolutionRequestsTurnToTheEffectiveOrientation)
{
    const RequestCase cases[] = {
        {"landscape keeps a wide request", 3, 0, 0, 480, 320, 480, 320},
        {"portrait turns a wide request", 1, 0, 0, 480, 320, 320, 480},
        {"upside down is portrait", 2, 0, 0, 480, 320, 320, 480},
        {"landscape turns a high request", 4, 0, 0, 320, 480, 480, 320},
        {"portrait keeps a high request", 1, 0, 0, 320, 480, 320, 480},
        {"square requests stay", 3, 0, 0, 500, 500, 500, 500},
        {"auto rotation follows a landscape screen", 5, 1136, 640, 320, 480, 480, 320},
        {"auto rotation follows a portrait screen", 5, 640, 1136, 480, 320, 320, 480},
        {"auto rotation before any surface turns nothing", 5, 0, 0, 480, 320, 480, 320},
        {"nothing requested turns nothing", 0, 0, 0, 480, 320, 480, 320},
        {"a zero width is taken unchanged", 1, 0, 0, 0, 480, 0, 480},
        {"a negative height is taken unchanged", 3, 0, 0, 320, -1, 320, -1},
        {"both unset", 1, 0, 0, -1, -1, -1, -1},
    };
    for (const RequestCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the shared record only. The manager lives on through the rows, and its own
        // pending request is overwritten by each of them.
        ResetScreenStateForTests();
        // Reported as portrait in each case; the surface's shape corrects it, so 1136 x 640 makes
        // the current orientation landscape (3), which the automatic rotation rows then follow.
        if (c.surfaceWidth != 0)
            ReportSurface(c.surfaceWidth, c.surfaceHeight, 1);
        // Must come before the resolution request, which reads the recorded orientation to decide
        // whether to turn the size.
        if (c.requestedOrientation != 0)
            Screen().RequestOrientation(c.requestedOrientation);
        Screen().RequestResolution(c.width, c.height, true, 0);
        EXPECT_EQ(Requested(), std::make_pair(c.expectedWidth, c.expectedHeight));
        // Holds for the rows with 0 or -1 too: dropping a size is itself a pending request to the
        // base.
        EXPECT_TRUE(Screen().HasPendingResolution());
        EXPECT_EQ(Screen().GetPendingResolution().width, c.width) << "the base keeps the request as asked";
    }
}

TEST_F(ScreenManagerTest, AnOrientationRequestTurnsASetResolutionRequest)
{
    Screen().RequestOrientation(3);
    Screen().RequestResolution(480, 320, true, 0);
    const struct
    {
        // The steps build on each other. From 480 x 320, portrait (1) swaps the sides; automatic
        // rotation (5) is neither portrait nor landscape and leaves them; 4 swaps them back, 3
        // already matches, and 2 swaps again.
        int orientation;
        std::pair<int, int> expected;
    } steps[] = {{1, {320, 480}}, {5, {320, 480}}, {4, {480, 320}}, {3, {480, 320}}, {2, {320, 480}}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.orientation);
        Screen().RequestOrientation(step.orientation);
        EXPECT_EQ(Requested(), step.expected);
        // The base class and the shared record each store the orientation, and the shell reads the
        // latter, so both must follow.
        EXPECT_EQ(Screen().GetRequestedOrientation(), step.orientation);
        EXPECT_EQ(VeltoRequestedOrientation(), step.orientation);
    }

    // A dropped request stays dropped.
    Screen().RequestResolution(0, 0, true, 0);
    Screen().RequestOrientation(3);
    EXPECT_EQ(Requested(), std::make_pair(0, 0));
}

// One surface report: the request already on record, what the shell reports, and the orientation,
// screen size and request that must result.
struct SurfaceCase
{
    const char* name;
    /// Set directly: the request as the shell finds it.
    int requestedWidth, requestedHeight;
    unsigned width, height;
    int orientation;
    // Differs from the reported one where the surface's shape contradicts it, as when 1 on 1136 x
    // 640 becomes 3.
    int expectedOrientation;
    std::pair<int, int> expectedScreen;
    std::pair<int, int> expectedRequest;
};

TEST_F(ScreenManagerTest, TheSurfaceReportDecidesOrientationAndScreenSize)
{
    const SurfaceCase cases[] = {
        {"portrait report of a wide surface", -1, -1, 1136, 640, 1, 3, {1136, 640}, {-1, -1}},
        {"upside-down report of a wide surface", -1, -1, 1136, 640, 2, 4, {1136, 640}, {-1, -1}},
        {"landscape-left report of a high surface", -1, -1, 640, 1136, 3, 2, {640, 1136}, {-1, -1}},
        {"landscape-right report of a high surface", -1, -1, 640, 1136, 4, 1, {640, 1136}, {-1, -1}},
        {"matching portrait", -1, -1, 640, 1136, 2, 2, {640, 1136}, {-1, -1}},
        {"matching landscape", -1, -1, 1136, 640, 4, 4, {1136, 640}, {-1, -1}},
        {"a square surface keeps the report", -1, -1, 768, 768, 3, 3, {768, 768}, {-1, -1}},
        {"an unknown orientation counts as portrait", -1, -1, 1136, 640, 0, 3, {1136, 640}, {-1, -1}},
        {"automatic rotation is never current", -1, -1, 640, 1136, 5, 1, {640, 1136}, {-1, -1}},
        {"a wide request on a portrait screen turns", 480, 320, 640, 1136, 1, 1, {320, 480}, {320, 480}},
        {"a high request on a landscape screen turns", 320, 480, 1136, 640, 3, 3, {480, 320}, {480, 320}},
        {"a matching request stays", 480, 320, 1136, 640, 4, 4, {480, 320}, {480, 320}},
        {"a dropped request leaves the surface size", 0, 0, 1136, 640, 3, 3, {1136, 640}, {0, 0}},
        {"a half request mixes", 400, 0, 640, 1136, 1, 1, {400, 1136}, {400, 0}},
    };
    for (const SurfaceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetScreenStateForTests();
        // Written straight into the record, since a request made through the manager might be
        // turned before the report under test arrives.
        GetScreenState().requestedWidth = c.requestedWidth;
        GetScreenState().requestedHeight = c.requestedHeight;
        ReportSurface(c.width, c.height, c.orientation);
        EXPECT_EQ(Screen().GetScreenOrientation(), c.expectedOrientation);
        EXPECT_EQ(ScreenSize(), c.expectedScreen);
        EXPECT_EQ(Requested(), c.expectedRequest);
        // The system size must stay the plain surface size even in the rows where a request
        // changes what scripts see.
        unsigned systemWidth = 0, systemHeight = 0;
        VeltoGetSystemResolution(&systemWidth, &systemHeight);
        EXPECT_EQ(std::make_pair(systemWidth, systemHeight), std::make_pair(c.width, c.height));
    }
}

TEST_F(ScreenManagerTest, TheShellRebuildsAtTheRequestAndBackAtTheSurfaceSize)
{
    EXPECT_EQ(Screen().GetScreenOrientation(), 0) << "unknown before the first report";
    ReportSurface(750, 1334, 1);
    EXPECT_EQ(WantedResolution(), std::make_pair(750u, 1334u));

    // A script asks for less; the shell rebuilds the surface at that size.
    Screen().RequestOrientation(1);
    // Wide on purpose: with portrait requested, the shell must be told 375 x 667.
    VeltoRequestResolution(667, 375);
    EXPECT_EQ(WantedResolution(), std::make_pair(375u, 667u));
    // Until this call scripts still read 750 x 1334; the request alone does not move the screen
    // size.
    VeltoSetRenderingResolution(375, 667);
    EXPECT_EQ(ScreenSize(), std::make_pair(375, 667));

    // Dropping the request is a change the shell sees at once: it wants the
    // system size again, and the screen follows at the next surface report.
    Screen().RequestResolution(0, 0, true, 0);
    EXPECT_EQ(WantedResolution(), std::make_pair(750u, 1334u));
    EXPECT_EQ(ScreenSize(), std::make_pair(375, 667));
    ReportSurface(750, 1334, 1);
    EXPECT_EQ(ScreenSize(), std::make_pair(750, 1334));

    // Null out-values are skipped.
    VeltoGetRequestedResolution(nullptr, nullptr);
    VeltoGetSystemResolution(nullptr, nullptr);
}

TEST_F(ScreenManagerTest, RequestingAResolutionFromTheShellIsLoggedAndRecorded)
{
    // Captured from before the orientation request, so the exact match below also shows that this
    // request prints nothing.
    ConsoleCapture console;
    Screen().RequestOrientation(3);
    VeltoRequestResolution(320, 480);
    EXPECT_EQ(console.text(), "Requesting Resolution: 320x480\n");
    // Landscape turns the recorded size, while the base's pending request below keeps 320 x 480 as
    // asked.
    EXPECT_EQ(Requested(), std::make_pair(480, 320));
    const ScreenResolutionRequest& pending = Screen().GetPendingResolution();
    EXPECT_EQ(pending.width, 320);
    EXPECT_EQ(pending.height, 480);
    EXPECT_EQ(pending.fullScreen, 1);
    EXPECT_EQ(pending.refreshRate, 0);
}

TEST_F(ScreenManagerTest, TheCurrentResolutionIsTheScreenSizeAt60Hz)
{
    EXPECT_FALSE(Screen().HasPendingResolution()) << "a new manager has no request pending";
    ReportSurface(1136, 640, 3);
    ScreenManager::Resolution current = Screen().GetCurrentResolution();
    EXPECT_EQ(current.width, 1136);
    EXPECT_EQ(current.height, 640);
    EXPECT_EQ(current.refreshRate, 60);

    // Applying is the shell's business: the immediate setter changes nothing.
    EXPECT_TRUE(Screen().SetResolutionImmediate(320, 480, true, 30));
    current = Screen().GetCurrentResolution();
    EXPECT_EQ(std::make_pair(current.width, current.height), std::make_pair(1136, 640));
    EXPECT_EQ(current.refreshRate, 60);
}

TEST_F(ScreenManagerTest, TheSleepTimeoutIsTheIdleTimer)
{
    const struct
    {
        int set;
        bool idleTimerDisabled;
        // Reads back only as -1 or 15, because the timer's on or off state is all that is stored.
        // Even -2 and 0 count as enabling it.
        int get;
    } cases[] = {{-1, true, -1}, {-2, false, 15}, {-1, true, -1}, {0, false, 15}, {30, false, 15}};
    EXPECT_EQ(Screen().GetSleepTimeout(), 15);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.set);
        Screen().SetSleepTimeout(c.set);
        EXPECT_EQ(HostFoundation::IsIdleTimerDisabled(), c.idleTimerDisabled);
        EXPECT_EQ(Screen().GetSleepTimeout(), c.get);
    }
    // Changed behind the manager's back, so a value cached by the setter would still read 15 here.
    HostFoundation::SetIdleTimerDisabled(true);
    EXPECT_EQ(Screen().GetSleepTimeout(), -1) << "read from the application each time";
}

TEST_F(ScreenManagerTest, SettingTheOrientationIsRefused)
{
    ReportSurface(640, 1136, 1);
    ConsoleCapture console;
    Screen().SetScreenOrientation(3);
    EXPECT_EQ(console.text(), "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
    // Neither the current orientation nor the recorded request may move, or the shell would turn
    // the interface after a refused call.
    EXPECT_EQ(Screen().GetScreenOrientation(), 1);
    EXPECT_EQ(VeltoRequestedOrientation(), 0);
}

TEST_F(ScreenManagerTest, TheDPIIsTheDevicesScreenDPI)
{
    UseDevice("iPad2,5");
    EXPECT_FLOAT_EQ(Screen().GetDPI(), 326.0f) << "163 times the default scale 2";
    EXPECT_FLOAT_EQ(Screen().GetDPI(), GetScreenDPI());
}

// A global, because the callback is a plain function pointer and a lambda passed for it cannot
// capture.
int g_OrientationSettingsChanges = 0;

TEST_F(ScreenManagerTest, TheAutorotationMaskChangesBitByBitAndTellsTheShell)
{
    g_OrientationSettingsChanges = 0;
    SetVeltoOrientationSettingsChangedCallback([] { ++g_OrientationSettingsChanges; });
    EXPECT_EQ(Screen().GetAutorotationMask(), 15);

    // The mask goes from 15 to 13, to 5 and back to 13, with one callback for each call.
    Screen().SetIsOrientationEnabled(2, false);
    Screen().SetIsOrientationEnabled(8, false);
    Screen().SetIsOrientationEnabled(8, true);
    EXPECT_EQ(g_OrientationSettingsChanges, 3);
    EXPECT_EQ(Screen().GetAutorotationMask(), 13);
    // The query takes exactly one orientation bit: 3 is refused although bit 1 is set in the mask
    // of 13, and so are 0 and 16.
    const struct
    {
        int bit;
        bool allowed;
    } queries[] = {{1, true}, {2, false}, {4, true}, {8, true}, {0, false}, {16, false}, {3, false}};
    for (const auto& q : queries)
        EXPECT_EQ(VeltoIsOrientationAllowed(q.bit), q.allowed) << q.bit;

    // Bits beyond the four orientations never enter the mask.
    Screen().SetIsOrientationEnabled(16 | 32, true);
    EXPECT_EQ(Screen().GetAutorotationMask(), 13);
    // Several bits may be cleared in one call, which still counts as one change.
    Screen().SetIsOrientationEnabled(15, false);
    EXPECT_EQ(Screen().GetAutorotationMask(), 0);

    SetVeltoOrientationSettingsChangedCallback(nullptr);
    Screen().SetIsOrientationEnabled(1, true);
    // Three calls before and two since, the one with 16 and 32 included although it left the mask
    // alone. The last call came after the callback was removed and is not counted.
    EXPECT_EQ(g_OrientationSettingsChanges, 5);
}

TEST_F(ScreenManagerTest, TheInstalledHooksMakeTheManagerAndReachIt)
{
    // Copies, because the hook tables are shared by the process and the install below overwrites
    // entries in them.
    const PlayerSubsystemHooks savedSubsystems = GetPlayerSubsystemHooks();
    const EngineEntryHooks savedEntry = GetEngineEntryHooks();
    // The fixture's manager has to go first: creation returns early while one exists, and the test
    // would then see the old one.
    ReleaseScreenManager();
    InstallScreenManagerHooks();
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    EngineEntryHooks& entry = GetEngineEntryHooks();
    ASSERT_NE(subsystems.createScreenManager, nullptr);

    subsystems.createScreenManager();
    ASSERT_NE(GetScreenManagerPtr(), nullptr);
    EXPECT_NE(dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr()), nullptr);
    // From here the calls go through the hooks, as the engine makes them, and the results are read
    // back through the shell's entry points.
    entry.setOrientationAllowed(4, false);
    entry.requestOrientation(5);
    EXPECT_FALSE(VeltoIsOrientationAllowed(4));
    EXPECT_EQ(VeltoRequestedOrientation(), 5);
    ReportSurface(1136, 640, 3);
    int width = 0, height = 0;
    subsystems.getScreenSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(1136, 640));

    subsystems.destroyScreenManager();
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    {
        // With the manager gone, each of these three calls must log once and change nothing.
        testsupport::LogCapture log;
        entry.setOrientationAllowed(4, true);
        entry.requestOrientation(1);
        VeltoRequestResolution(320, 480);
        EXPECT_EQ(log.Count(), 3u) << "each call without a screen manager is reported";
    }
    EXPECT_FALSE(VeltoIsOrientationAllowed(1));
    // The request for 1 made without a manager was not recorded, so the 5 from before still
    // stands.
    EXPECT_EQ(VeltoRequestedOrientation(), 5) << "the state outlives the manager";
    subsystems.getScreenSize(width, height);
    // The record still holds 1136 x 640, but the hook reports 0 x 0 without a manager.
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(0, 0));

    // Both names are references to the shared tables, so these assignments undo the install for
    // the tests that follow. A manager is then made in place of the one released at the top.
    subsystems = savedSubsystems;
    entry = savedEntry;
    CreateScreenManager();
}
} // namespace

namespace
{
// The base screen manager's rules, with the calls it makes counted.
class CountingScreenManager : public ScreenManager
{
public:
    // Records the call and reports success without changing the manager's size or full-screen
    // state, which the expectations below rely on.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate) override
    {
        calls.push_back({width, height, fullscreen ? 1 : 0, refreshRate});
        return true;
    }
    std::vector<ScreenResolutionRequest> calls;
};
} // namespace

TEST(ScreenManagerBase, PendingRequestsApplyOnceWithTheLatestFullscreenValue)
{
    CountingScreenManager screen;
    // Sizes are rounded to the nearest pixel, one side up and the other down here.
    screen.SetSize(1023.6f, 767.4f);
    EXPECT_EQ(screen.GetWidth(), 1024);
    EXPECT_EQ(screen.GetHeight(), 767);

    screen.RequestResolution(800, 600, false, 60);
    // Comes after a request for windowed 800 x 600 and overrides its full-screen value. The two
    // are merged into a single call.
    screen.RequestFullscreen(true);
    EXPECT_TRUE(screen.ApplyPendingChanges());
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].width, 800);
    EXPECT_EQ(screen.calls[0].fullScreen, 1);
    EXPECT_FALSE(screen.ApplyPendingChanges()) << "both requests were cleared";

    // The full-screen call above was only recorded, so the manager still counts as windowed and
    // this asks for nothing new.
    screen.RequestFullscreen(false);
    EXPECT_FALSE(screen.ApplyPendingChanges()) << "the state it already has makes no call";
    EXPECT_EQ(screen.calls.size(), 1u);
    screen.RequestFullscreen(true);
    EXPECT_TRUE(screen.ApplyPendingChanges());
    ASSERT_EQ(screen.calls.size(), 2u);
    // The width is the one from SetSize; the 800 x 600 call never became the manager's size.
    EXPECT_EQ(screen.calls[1].width, 1024) << "a full-screen change keeps the size";
}

TEST(ScreenManagerBase, AutorotationBitsAndDefaultOrientationsMap)
{
    CountingScreenManager screen;
    screen.SetAllowedAutorotation(kAutorotateToLandscapeLeft, false);
    EXPECT_EQ(screen.GetAutorotationMask(), kAutorotateAll & ~kAutorotateToLandscapeLeft);
    // Replaces the whole mask, bringing back none of the earlier bits that are not named. The
    // third argument is landscape right, so the arguments do not follow the order of the bits.
    screen.InitAutorotationFromPlayerSettings(true, false, true, false);
    EXPECT_EQ(screen.GetAutorotationMask(), kAutorotateToPortrait | kAutorotateToLandscapeRight);

    // The stored values are not the orientation numbers less one: 2 is landscape right (4) and 3
    // is landscape left (3), so adding one would swap the two landscapes.
    const std::pair<int, int> cases[] = {{0, kPortrait}, {1, kPortraitUpsideDown}, {2, kLandscapeRight},
                                         {3, kLandscapeLeft}, {4, kAutoRotation}};
    for (const auto& [stored, requested] : cases)
    {
        screen.SetOrientationFromPlayerSettings(stored);
        EXPECT_EQ(screen.GetRequestedOrientation(), requested) << stored;
    }
    // The loop ended on automatic rotation, which is why that value is expected to remain.
    screen.SetOrientationFromPlayerSettings(7);
    EXPECT_EQ(screen.GetRequestedOrientation(), kAutoRotation) << "other values change nothing";
}

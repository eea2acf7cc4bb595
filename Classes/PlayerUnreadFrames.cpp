/*
 * Wraps the player's begin-frame, camera and present hooks to switch the GL rasterizer discard
 * around each frame. The first two wrappers decide from the pending readers whether the frame
 * draws; the present wrapper records the outcome and turns the discard off again. The hooks are
 * plain function pointers, so the schedule, the saved inner hooks and the discard flag live at
 * file level, shared by whichever instance exists.
 */
#include "Classes/PlayerUnreadFrames.h"

#include "Classes/PlayerFrameLimit.h"
#include "Classes/PlayerScreenshot.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Host/Reelcast/ReelcastSDK.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/screenshot/ScreenshotRequest.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

namespace
{
std::vector<uint64_t> g_Shots;
std::vector<uint64_t> g_Stops;
const PlayerFrameLimit* g_ExitShotLimit = nullptr;
bool g_LastPresentDiscarded = false;
void (*g_BeginFrame)() = nullptr;
void (*g_RenderCameras)() = nullptr;
void (*g_PresentFrame)() = nullptr;
bool g_Discarding = false;
// -1 until the first question, then 0 or 1 for the rest of the process.
int g_ContextIsES3 = -1;

bool ContextIsES3()
{
    if (g_ContextIsES3 < 0)
    {
        // The character after the prefix is the major version: "OpenGL ES 3.0" has '3' at index 10
        // and passes, "OpenGL ES 2.0" does not. A null string counts as not ES 3.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* prefix = "OpenGL ES ";
        g_ContextIsES3 = version != nullptr && std::strncmp(version, prefix, std::strlen(prefix)) == 0 &&
                         version[std::strlen(prefix)] >= '3';
    }
    return g_ContextIsES3 == 1;
}

void SetDiscarding(bool discard)
{
    // GL is touched only on a change. On an older context the flag stays false, so every frame
    // draws and presents as usual.
    if (discard == g_Discarding || !ContextIsES3())
        return;
    if (discard)
        glEnable(GL_RASTERIZER_DISCARD);
    else
        glDisable(GL_RASTERIZER_DISCARD);
    g_Discarding = discard;
}

bool FrameMayBeRead()
{
    const HostReelcast::ReelcastSDK& recorder = HostReelcast::ReelcastSDK::Shared();
    const uint64_t refresh = HostUIKit::RunLoop::Main().GetRefreshCount();
    return IsScreenshotPending() || recorder.IsRecording() || recorder.IsThumbnailWanted() ||
           IsShortlyBeforeShot(g_Shots, refresh) || IsNearWatchedRefresh(g_Stops, refresh) ||
           (g_ExitShotLimit != nullptr && g_ExitShotLimit->EndsWithin(PlayerUnreadFrames::kReadWindow));
}

// The device's frame begins with a clear of the whole back buffer: under
// the software driver that alone is most of an unread frame's time.
void BeginReadFrames()
{
    SetDiscarding(!FrameMayBeRead());
    g_BeginFrame();
}

void RenderCamerasOfReadFrames()
{
    // Decided here too: without a begin-frame hook nothing has chosen yet for this frame.
    SetDiscarding(!FrameMayBeRead());
    g_RenderCameras();
}

void PresentAndDrawAgain()
{
    // A capture asked during the frame's own rendering finds nothing drawn: said, never a blank shot.
    if (g_Discarding && IsScreenshotPending())
        ErrorString("-skipunread: a screenshot was asked after its frame's draws were discarded");
    // Nothing reads a discarded frame, and its framebuffer holds the pixels
    // of the last drawn one, which the layer keeps already: no read-back.
    HostOpenGLES::GLLayer* layer = g_Discarding ? MainDisplayLayer() : nullptr;
    // Remembered so that only a layer that kept its pixels before gets the setting back.
    const bool readBack = layer != nullptr && layer->KeepsPresentedPixels();
    if (readBack)
        layer->SetKeepsPresentedPixels(false);
    g_PresentFrame();
    if (readBack)
        layer->SetKeepsPresentedPixels(true);
    // Copied before the next call clears the flag; the exit screenshot's check depends on this
    // order.
    g_LastPresentDiscarded = g_Discarding;
    SetDiscarding(false);
}
} // namespace

bool LastPresentedFrameWasDiscarded()
{
    return g_LastPresentDiscarded;
}

bool IsNearWatchedRefresh(const std::vector<uint64_t>& watched, uint64_t refresh)
{
    // Clamped at zero because the subtraction is unsigned: refresh 2 would otherwise wrap to a
    // huge number and miss every stop. At refresh 10 the window is 6 to 14, both included.
    const uint64_t from = refresh > PlayerUnreadFrames::kReadWindow ? refresh - PlayerUnreadFrames::kReadWindow : 0;
    const auto next = std::lower_bound(watched.begin(), watched.end(), from);
    return next != watched.end() && *next <= refresh + PlayerUnreadFrames::kReadWindow;
}

bool IsShortlyBeforeShot(const std::vector<uint64_t>& shots, uint64_t refresh)
{
    // Strictly after the refresh: a shot at 10 makes refreshes 6 to 9 draw, but not 5 or 10
    // itself.
    const auto next = std::upper_bound(shots.begin(), shots.end(), refresh);
    return next != shots.end() && *next <= refresh + PlayerUnreadFrames::kReadWindow;
}

PlayerUnreadFrames::PlayerUnreadFrames(std::vector<uint64_t> shots, std::vector<uint64_t> stops,
                                       const PlayerFrameLimit* exitScreenshotLimit)
{
    // Both lists are searched by bisection, which needs ascending order; duplicates do no harm.
    std::sort(shots.begin(), shots.end());
    std::sort(stops.begin(), stops.end());
    g_Shots = std::move(shots);
    g_Stops = std::move(stops);
    g_ExitShotLimit = exitScreenshotLimit;
    g_LastPresentDiscarded = false;
}

PlayerUnreadFrames::~PlayerUnreadFrames()
{
    // A hook is put back only while it still holds this file's wrapper, so a later owner's hook
    // stays. The saved inner hooks keep their values, so a wrapper still reached through another
    // hook can forward its call.
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    if (hooks.beginFrame == &BeginReadFrames)
        hooks.beginFrame = g_BeginFrame;
    if (hooks.renderCameras == &RenderCamerasOfReadFrames)
        hooks.renderCameras = g_RenderCameras;
    if (hooks.presentFrame == &PresentAndDrawAgain)
        hooks.presentFrame = g_PresentFrame;
    g_Shots.clear();
    g_Stops.clear();
    g_ExitShotLimit = nullptr;
}

void PlayerUnreadFrames::PumpEvents(uint64_t)
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    // An empty hook is left for a later refresh. The comparison keeps a wrapper from being saved
    // as its own inner hook, which would recurse without end.
    if (hooks.beginFrame != nullptr && hooks.beginFrame != &BeginReadFrames)
    {
        g_BeginFrame = hooks.beginFrame;
        hooks.beginFrame = &BeginReadFrames;
    }
    if (hooks.renderCameras != nullptr && hooks.renderCameras != &RenderCamerasOfReadFrames)
    {
        g_RenderCameras = hooks.renderCameras;
        hooks.renderCameras = &RenderCamerasOfReadFrames;
    }
    if (hooks.presentFrame != nullptr && hooks.presentFrame != &PresentAndDrawAgain)
    {
        g_PresentFrame = hooks.presentFrame;
        hooks.presentFrame = &PresentAndDrawAgain;
    }
}

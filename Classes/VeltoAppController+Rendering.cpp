// The frame driver: the display link runs one engine step per call between
// making the main display's context current and presenting the other
// displays; the engine talks back through the three callbacks.

#include "Classes/VeltoAppController+Rendering.h"

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/PresentedFrameStats.h"
#include "Classes/ShellLifecycleFlags.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/UI/VeltoView.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/VeltoAppController.h"
#include "Host/OpenGLES/GLContext.h"
#include "Host/UIKit/BundleInfo.h"
#include "Host/UIKit/DisplayLink.h"
#include "Host/UIKit/ViewController.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"
#include "Runtime/platform/ios/screen/TargetResolution.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace
{
constexpr int kRefreshesPerSecond = 60;
// Requested orientations 1 to 4 name a fixed one; this value lets the device turn among the
// allowed ones.
constexpr int kAutoRotation = 5;
} // namespace

// Gives the number of refreshes per engine step by whole division: 30 gives 2, and 45 gives 1. The
// rate is first clamped to 1 to 60, so zero or a negative rate gives 60, one step a second.
int FrameIntervalForDisplayLink(int targetFrameRate)
{
    return std::max(1, kRefreshesPerSecond / std::clamp(targetFrameRate, 1, kRefreshesPerSecond));
}

// Unlike the function above, a rate below 1 means every refresh here: -1 gives 1, not 60. For
// rates over 60 the division yields 0, which max lifts to 1.
int FrameIntervalForFramerateChange(int framesPerSecond)
{
    if (framesPerSecond < 1)
        return 1;
    return std::max(1, kRefreshesPerSecond / framesPerSecond);
}

// The callback holds a bare this, so the link must not outlive the controller. Interval and pause
// are set before the link joins the run loop, so its first call already obeys them.
void VeltoAppController::createDisplayLink()
{
    _displayLink = std::make_unique<HostUIKit::DisplayLink>([this](HostUIKit::DisplayLink&) { repaintDisplayLink(); });
    _displayLink->SetFrameInterval(FrameIntervalForDisplayLink(VeltoTargetFrameRate()));
    // The application may have resigned before the engine started.
    _displayLink->SetPaused(didResignActive);
    _displayLink->AddToRunLoop();
}

void VeltoAppController::repaintDisplayLink()
{
    // Also guards calls that still arrive after the application resigned or ended, so neither the
    // engine nor the displays are touched then.
    if (didResignActive || m_Terminated)
        return;
    repaint();
    DisplayManager::Instance().presentAllButMain();
    // Presenting the other displays may leave one of their surfaces as the target, so the main one
    // is set again for whatever draws next.
    SetRenderTargetToSurface(&_mainDisplay->surface);
}

void VeltoAppController::repaint()
{
    ScopedEAGLContext scope(_mainDisplay->surface.context.get());
    SetRenderTargetToSurface(&_mainDisplay->surface);
    const int requested = VeltoRequestedOrientation();
    // Only the fixed orientations are applied here; auto-rotation (5) fails the range test.
    // Turning comes before the surface check, so a surface it makes outdated can be replaced
    // before the engine draws this frame.
    if (requested >= 1 && requested <= 4 && requested != _veltoView->contentOrientation())
        orientVelto(requested);
    _veltoView->recreateGLESSurfaceIfNeeded();
    // Input is updated first so that the step below works with the newest state.
    VeltoUpdateInput();
    VeltoRunFrame();
}

// The order matters: extensions are set up for the surface's API before further GL work, and the
// render delegate is attached before it is told of the surface. The surface is then recreated, and
// the target and viewport come last because they need its final size.
void VeltoAppController::callbackGfxInited()
{
    VeltoRenderingSurface& surface = _mainDisplay->surface;
    InitGLESExtensions(GetSurfaceAPI(surface));
    gfxInited = true;
    shouldAttachRenderDelegate();
    if (RespondsToSelector(_renderDelegate.get(), PluginSelector::mainDisplayInited))
        _renderDelegate->mainDisplayInited(&surface);
    _veltoView->recreateGLESSurface();
    surface.allowScreenshot = true;
    SetRenderTargetToSurface(&surface);
    GLES_CHK(glViewport(0, 0, static_cast<GLsizei>(surface.targetW), static_cast<GLsizei>(surface.targetH)));
}

void VeltoAppController::callbackPresent(const VeltoFrameStats&)
{
    // Skips only the showing of the frame; the engine step that produced it has already run.
    if (skipPresent || didResignActive)
        return;
    _mainDisplay->present();
}

void VeltoAppController::callbackFramerateChange(int framesPerSecond)
{
    // A rate reported before the link exists is not lost, because createDisplayLink asks the
    // engine for its target rate itself.
    if (_displayLink)
        _displayLink->SetFrameInterval(FrameIntervalForFramerateChange(framesPerSecond));
}

void CallbackGfxInited()
{
    if (VeltoAppController* controller = GetAppController())
        controller->callbackGfxInited();
}

void CallbackPresent(const VeltoFrameStats& stats)
{
    // Stored before the controller is looked up, so the numbers are kept even for a frame that is
    // then not presented.
    RememberPresentedFrameStats(stats);
    if (VeltoAppController* controller = GetAppController())
        controller->callbackPresent(stats);
}

void CallbackFramerateChange(int framesPerSecond)
{
    if (VeltoAppController* controller = GetAppController())
        controller->callbackFramerateChange(framesPerSecond);
}

// Each output pointer may be null. On failure it returns false with the outputs unwritten, though
// the resolution has already been requested. On success the new context is current, so the caller
// can go straight on with GL calls.
bool CreateMainDisplayContext(HostUIKit::Window** windowOut, int* widthOut, int* heightOut, int* apiOut)
{
    int width = 0;
    int height = 0;
    QueryTargetResolution(width, height);
    // Negative sizes become 0 before the cast, since -1 as unsigned would be a huge number. The
    // outputs below still report the values as queried.
    VeltoRequestResolution(static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0)));

    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    main->createContext(nullptr);
    HostOpenGLES::GLContext* context = main->surface.context.get();
    if (context == nullptr)
        return false;
    if (windowOut != nullptr)
        *windowOut = main->window.get();
    if (widthOut != nullptr)
        *widthOut = width;
    if (heightOut != nullptr)
        *heightOut = height;
    if (apiOut != nullptr)
        *apiOut = context->GetAPI();
    HostOpenGLES::GLContext::SetCurrent(context);
    return true;
}

bool ShouldAutorotateToInterfaceOrientation(int orientation)
{
    const int requested = VeltoRequestedOrientation();
    // The range test comes first because it keeps the shift count between 0 and 3. Orientation 3,
    // for example, asks the engine about bit 1 << 2, which is 4.
    if (requested == kAutoRotation)
        return orientation >= 1 && orientation <= 4 && VeltoIsOrientationAllowed(1 << (orientation - 1));
    return orientation == requested;
}

// Two bit layouts meet here: the engine counts from bit 0 for orientation 1, while the returned
// mask uses bit 1 for it. With only 1 and 3 allowed, the engine is asked about 1 and 4, and the
// result is 2 | 8 = 10.
unsigned SupportedInterfaceOrientations()
{
    const int requested = VeltoRequestedOrientation();
    if (requested == kAutoRotation)
    {
        unsigned mask = 0;
        for (int orientation = 1; orientation <= 4; ++orientation)
            if (VeltoIsOrientationAllowed(1 << (orientation - 1)))
                mask |= 1u << orientation;
        return mask;
    }
    if (requested >= 1 && requested <= 4)
        return 1u << requested;
    // Any other request falls back to orientation 1 alone, as 1 << 1 is 2.
    return 2;
}

bool ShouldAutorotate()
{
    // A fixed orientation needs no automatic turning, since repaint applies it itself.
    return VeltoRequestedOrientation() == kAutoRotation;
}

bool PrefersStatusBarHidden()
{
    const nlohmann::json hidden = HostUIKit::ObjectForInfoDictionaryKey("UIStatusBarHidden");
    if (hidden.is_boolean())
        return hidden.get<bool>();
    if (hidden.is_number())
        return hidden.get<double>() != 0.0;
    // Reached when the key is missing or is neither boolean nor number; a string such as "NO"
    // therefore hides the bar as well.
    return true;
}

int PreferredStatusBarStyle()
{
    const nlohmann::json style = HostUIKit::ObjectForInfoDictionaryKey("UIStatusBarStyle");
    if (!style.is_string())
        return 0;
    const std::string name = style.get<std::string>();
    // Both black styles map to 1; a missing key or any other name gives 0.
    return name == "UIStatusBarStyleBlackOpaque" || name == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
}

void AddAutorotateMethod(HostUIKit::ViewController& controller, std::function<bool(int)> implementation)
{
    // On iOS 6 and later the given function is dropped, and the two methods set by
    // AddOrientationMethods decide instead.
    if (!iOS60OrNewer)
        controller.shouldAutorotateToInterfaceOrientation = std::move(implementation);
}

void AddOrientationMethods(HostUIKit::ViewController& controller)
{
    if (!iOS60OrNewer)
        controller.shouldAutorotateToInterfaceOrientation = &ShouldAutorotateToInterfaceOrientation;
    // The controller gets functions and not values: each call asks the engine again, so a later
    // change of orientation needs no new registration.
    controller.supportedInterfaceOrientations = &SupportedInterfaceOrientations;
    controller.shouldAutorotate = &ShouldAutorotate;
}

void AddStatusBarMethods(HostUIKit::ViewController& controller)
{
    controller.prefersStatusBarHidden = &PrefersStatusBarHidden;
    controller.preferredStatusBarStyle = &PreferredStatusBarStyle;
}

void AddOrientationAndStatusBarMethods(HostUIKit::ViewController& controller)
{
    AddOrientationMethods(controller);
    AddStatusBarMethods(controller);
}

void AttemptRotationToDeviceOrientation()
{
    HostUIKit::ViewController::AttemptRotationToDeviceOrientation();
}

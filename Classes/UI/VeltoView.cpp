/*
 * Hosts the game's rendering surface and keeps it in step with the view's size, the orientation
 * and the engine's display settings. A layout with a new size does not rebuild the surface; it
 * sets _recreateView, which didRotate or recreateGLESSurfaceIfNeeded acts on later and
 * recreateGLESSurface clears. Rotations are also passed to the sensor code, the render plug-in and
 * notification observers. Touches go straight to the touch table.
 */
#include "Classes/UI/VeltoView.h"

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellLifecycleFlags.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/Velto/SensorCompensation.h"
#include "Classes/VeltoAppController.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/Screen.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"
#include "Runtime/platform/ios/input/TouchTable.h"

namespace
{
RenderPluginDelegate* GetRenderDelegate()
{
    VeltoAppController* controller = GetAppController();
    return controller != nullptr ? controller->renderDelegate() : nullptr;
}
} // namespace

VeltoView::VeltoView(const HostUIKit::Rect& frame, float scale) : GLView(frame)
{
    initImpl(frame, scale);
}

VeltoView::VeltoView(const HostUIKit::Rect& frame) : GLView(frame)
{
    initImpl(frame, 1.0f);
}

VeltoView* VeltoView::initFromMainScreen()
{
    const HostUIKit::Screen& screen = HostUIKit::Screen::MainScreen();
    // The view is returned as a raw pointer, which VeltoAppController keeps in _veltoView.
    return new VeltoView(screen.GetBounds(), screen.GetScale());
}

void VeltoView::initImpl(const HostUIKit::Rect& frame, float scale)
{
    multipleTouchEnabled = true;
    exclusiveTouch = true;
    // The scale has to be set before onUpdateSurfaceSize at the end, which multiplies the frame
    // size by it.
    SetContentScaleFactor(scale);
    if (iOS50OrNewer)
    {
        isAccessibilityElement = true;
        accessibilityTraits = kAccessibilityTraitAllowsDirectInteraction;
    }
    onUpdateSurfaceSize(frame.size);
}

void VeltoView::LayoutSubviews()
{
    const HostUIKit::Size size = GetBounds().size;
    // The comparison must come before onUpdateSurfaceSize, which overwrites _surfaceSize;
    // afterwards the sizes would match and the change would be lost.
    if (size.width != _surfaceSize.width || size.height != _surfaceSize.height)
        _recreateView = true;
    onUpdateSurfaceSize(size);
    GLView::LayoutSubviews();
}

void VeltoView::onUpdateSurfaceSize(HostUIKit::Size size)
{
    _surfaceSize = size;
    const float scale = GetContentScaleFactor();
    // An orientation outside 1..4 is reported to the engine as 1.
    const int orientation = _curOrientation >= 1 && _curOrientation <= 4 ? _curOrientation : 1;
    // The engine gets pixels, not points: 320 x 568 at scale 2 becomes 640 x 1136. The casts drop
    // any fraction.
    VeltoUpdateSurfaceSize(static_cast<unsigned>(size.width * scale), static_cast<unsigned>(size.height * scale),
                           orientation);
}

void VeltoView::willRotateTo(int orientation)
{
    // Stored first, so a layout that follows the turn reports its size with the new orientation.
    _curOrientation = orientation;
    // The motion queue's thread reads it too: published, not read from here.
    SetSensorContentOrientation(orientation);
    RenderPluginDelegate* delegate = GetRenderDelegate();
    if (RespondsToSelector(delegate, PluginSelector::onOrientationChange))
        delegate->onOrientationChange(orientation);
    HostUIKit::NotificationCenter::Default().Post(kVeltoViewWillRotate, this);
}

void VeltoView::didRotate()
{
    // Set when a layout changed the size. A half turn keeps width and height, so by itself it
    // causes no rebuild.
    if (_recreateView)
    {
        recreateGLESSurface();
        // recreateGLESSurface has reset skipPresent by now, so this frame is not held back by it.
        VeltoRunFrame();
    }
    HostUIKit::NotificationCenter::Default().Post(kVeltoViewDidRotate, this);
}

void VeltoView::recreateGLESSurfaceIfNeeded()
{
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    if (main == nullptr)
        return;
    const VeltoRenderingSurface& surface = main->surface;
    unsigned requestedW = 0, requestedH = 0, systemW = 0, systemH = 0;
    VeltoGetRequestedResolution(&requestedW, &requestedH);
    VeltoGetSystemResolution(&systemW, &systemH);
    // The surface is compared with what the engine wants now. The sample count matters only where
    // multisampling is supported; otherwise a difference there would force a rebuild on each call.
    const bool same = surface.use32bitColor == VeltoUse32BitDisplayBuffer() &&
                      surface.use24bitDepth == VeltoUse24BitDepthBuffer() && surface.targetW == requestedW &&
                      surface.targetH == requestedH && surface.systemW == systemW && surface.systemH == systemH &&
                      (!supportsMSAA || surface.msaaSamples == VeltoAntiAliasingSamples(0));
    // Equal settings are not enough: a pending size change from LayoutSubviews still needs the
    // rebuild.
    if (same && !_recreateView)
        return;
    recreateGLESSurface();
}

void VeltoView::recreateGLESSurface()
{
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    // Without graphics or a main display nothing is rebuilt, yet the pending mark is cleared at
    // the end all the same.
    if (gfxInited && main != nullptr)
    {
        unsigned requestedW = 0, requestedH = 0;
        VeltoGetRequestedResolution(&requestedW, &requestedH);
        RenderingSurfaceParams params;
        params.msaaSampleCount = VeltoAntiAliasingSamples(0);
        params.renderW = static_cast<int32_t>(requestedW);
        params.renderH = static_cast<int32_t>(requestedH);
        params.use32bitColor = VeltoUse32BitDisplayBuffer();
        params.use24bitDepth = VeltoUse24BitDepthBuffer();
        params.useCVTextureCache = false;

        RenderPluginDelegate* delegate = GetRenderDelegate();
        // The plug-in gets a pointer to the parameters, so changes it makes here take effect in
        // the rebuild below.
        if (RespondsToSelector(delegate, PluginSelector::onBeforeMainDisplaySurfaceRecreate))
            delegate->onBeforeMainDisplaySurfaceRecreate(&params);
        main->recreateSurface(params);
        SetRenderTargetToSurface(&main->surface);
        // The size is read back from the rebuilt surface, not taken from the request, so the
        // engine renders at the size the surface really has.
        VeltoSetRenderingResolution(main->surface.targetW, main->surface.targetH);
        if (RespondsToSelector(delegate, PluginSelector::onAfterMainDisplaySurfaceRecreate))
            delegate->onAfterMainDisplaySurfaceRecreate();

        // The new surface is filled with a frame that is not presented, and its rendering is
        // completed before presenting is allowed again.
        if (engineReady)
        {
            skipPresent = true;
            VeltoRunFrame();
            VeltoCompleteFrameRendering();
            skipPresent = false;
        }
    }
    _recreateView = false;
}

void VeltoView::TouchesBegan(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event)
{
    // The four touch handlers make the same call, so nothing in its arguments tells the table
    // which handler it came from.
    TouchTable::FeedTouches(touches, event.allTouches);
}

void VeltoView::TouchesMoved(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event)
{
    TouchTable::FeedTouches(touches, event.allTouches);
}

void VeltoView::TouchesEnded(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event)
{
    TouchTable::FeedTouches(touches, event.allTouches);
}

void VeltoView::TouchesCancelled(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event)
{
    TouchTable::FeedTouches(touches, event.allTouches);
}

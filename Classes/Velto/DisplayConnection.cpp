/*
 * Manages one screen from its first mode to its presented frames. The constructor selects the
 * mode, createView builds the window and view, and recreateSurface creates the GL context if
 * needed and sizes the surface to the view. After that present runs for each frame and also
 * carries out a requested change of resolution. Other screens create their context with the main
 * display's context as parent, so the main display should have its surface first.
 */
#include "Classes/Velto/DisplayConnection.h"

#include "Classes/UI/VeltoView.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/Velto/GLView.h"
#include "Classes/VeltoAppController.h"
#include "Host/OpenGLES/GLContext.h"
#include "Host/UIKit/Assertion.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/Window.h"

#include <GLES3/gl3.h>

#include <cmath>

DisplayConnection::DisplayConnection(HostUIKit::Screen* displayScreen) : screen(displayScreen)
{
    // With a null screen the connection stays empty and screenSize keeps its default.
    if (screen == nullptr)
        return;
    // The preferred mode is set before the current mode is read, so that screenSize below reflects
    // it.
    if (const auto preferred = screen->GetPreferredMode())
        screen->SetCurrentMode(*preferred);
    screen->overscanCompensation = 2;
    if (const auto mode = screen->GetCurrentMode())
        screenSize = mode->size;
}

DisplayConnection::~DisplayConnection()
{
    // The surface goes first because its layer pointer refers to a layer that the view owns. The
    // view then leaves its parent before it is freed, and the window goes last.
    DestroyRenderingSurface(&surface);
    if (view)
        view->RemoveFromSuperview();
    view.reset();
    window.reset();
}

DisplayConnection* DisplayConnection::createView(bool useGLView, bool showRightAway)
{
    if (view)
        return this;
    const HostUIKit::Rect bounds = screen->GetBounds();
    window = std::make_unique<HostUIKit::Window>(bounds);
    window->SetScreen(screen);

    // The main screen ignores useGLView and takes the application's view. A null controller or
    // view fails the assertion too, since casting null gives null.
    if (screen == &HostUIKit::Screen::MainScreen())
    {
        VeltoAppController* controller = GetAppController();
        HostUIKit::View* mainView = controller != nullptr ? controller->initVeltoView() : nullptr;
        HOST_ASSERT(dynamic_cast<VeltoView*>(mainView) != nullptr, "You MUST use VeltoView subclass as velto view");
        // Ownership of the raw pointer passes to this connection here; nothing else may delete the
        // view.
        view.reset(mainView);
    }
    else
    {
        if (useGLView)
            view = std::make_unique<GLView>(bounds);
        else
            view = std::make_unique<HostUIKit::View>(bounds);
        view->SetContentScaleFactor(screen->GetScale());
    }

    if (showRightAway)
    {
        window->AddSubview(view.get());
        window->MakeKeyAndVisible();
    }
    // Uses the view's own scale, while recreateSurface measures again with the screen's. A view of
    // 320 x 568 points at scale 2 gives 640 x 1136 pixels.
    screenSize = MeasureView(view->GetContentScaleFactor());
    return this;
}

void DisplayConnection::shouldShowWindow(bool show)
{
    if (!window)
        return;
    window->hidden = !show;
    // Hiding also detaches the window from its screen, and showing attaches it again.
    window->SetScreen(show ? screen : nullptr);
}

void DisplayConnection::createContext(HostOpenGLES::GLContext* parent)
{
    if (surface.context || !view)
        return;
    // The cast gives null when the view's layer is not a GL layer; the context is created all the
    // same.
    surface.layer = dynamic_cast<HostOpenGLES::GLLayer*>(&view->GetLayer());
    surface.context = CreateEAGLContext(parent);
}

void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    if (!view)
        return;
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    // The main display itself gets no parent. The parent only matters on the first call, because
    // createContext returns at once when a context exists.
    HostOpenGLES::GLContext* parent = main != nullptr && main != this ? main->surface.context.get() : nullptr;
    createContext(parent);
    screenSize = MeasureView(screen->GetScale());
    RecreateRenderingSurface(&surface, params, screenSize.width, screenSize.height);
}

void DisplayConnection::present()
{
    if (!surface.context)
        return;
    // Whatever context was current comes back at the end.
    ScopedEAGLContext restore(HostOpenGLES::GLContext::GetCurrent());
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    // Without a main display the surface's own context takes the main one's place.
    HostOpenGLES::GLContext* mainContext = main != nullptr ? main->surface.context.get() : surface.context.get();
    PreparePresentRenderingSurface(&surface, mainContext);
    {
        ScopedEAGLContext scope(surface.context.get());
        // Presenting shows the renderbuffer that is bound in the current context, so both the
        // context and the binding must be set first.
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRB));
        surface.context->PresentRenderbuffer(surface.systemColorRB);
    }
    // Runs after the frame is shown, so that frame still has the old size. Only the resolution
    // changes; the other settings are copied from the current surface.
    if (needRecreateSurface)
    {
        RenderingSurfaceParams params;
        params.msaaSampleCount = surface.msaaSamples;
        params.renderW = static_cast<int32_t>(requestedRenderingSize.width);
        params.renderH = static_cast<int32_t>(requestedRenderingSize.height);
        params.use32bitColor = surface.use32bitColor;
        params.use24bitDepth = surface.use24bitDepth;
        params.useCVTextureCache = surface.cvTextureCache != nullptr;
        recreateSurface(params);
        needRecreateSurface = false;
        // Keeps the size the surface really got, which may differ from the one requested.
        requestedRenderingSize = {static_cast<float>(surface.targetW), static_cast<float>(surface.targetH)};
    }
}

void DisplayConnection::requestRenderingResolution(HostUIKit::Size size)
{
    // Nothing is rebuilt yet. If several requests arrive before the next present, the last one
    // wins.
    requestedRenderingSize = size;
    needRecreateSurface = true;
}

HostUIKit::Size DisplayConnection::MeasureView(float scale) const
{
    const HostUIKit::Rect bounds = view->GetLayer().bounds;
    // Rounding comes before scaling, so the size is a whole number of points: 320.4 points at
    // scale 2 give 640 pixels, not 641.
    return {std::round(bounds.size.width) * scale, std::round(bounds.size.height) * scale};
}

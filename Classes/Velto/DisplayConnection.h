#pragma once
// One connected screen as the engine draws on it: its window, the view that
// carries its GL layer, its size in pixels and its rendering surface. The
// main screen's view is the application's VeltoView; other screens get a GL
// view when the engine first asks for their surface. Main thread only.

#include "Classes/Velto/GlesHelper.h"
#include "Host/UIKit/Geometry.h"

#include <memory>

namespace HostUIKit
{
class Screen;
class View;
class Window;
} // namespace HostUIKit

class DisplayConnection
{
public:
    /// init: takes the screen's preferred mode when it offers one, and its
    /// current mode's size as the first screen size.
    explicit DisplayConnection(HostUIKit::Screen* screen);
    /// Tears the surface down (when it has a context), then the view and the window.
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    DisplayConnection* createView(bool useGLView) { return createView(useGLView, true); }
    /// Nothing when a view exists. The main screen's view comes from the
    /// application delegate's initVeltoView and must be a VeltoView.
    DisplayConnection* createView(bool useGLView, bool showRightAway);
    void shouldShowWindow(bool show);
    /// Only while the surface has no context.
    void createContext(HostOpenGLES::GLContext* parent);
    /// Measures the view, then applies the parameters to the surface.
    void recreateSurface(const RenderingSurfaceParams& params);
    /// Presents the surface's frame; a requested resolution is applied after.
    void present();
    /// Applied after the next present.
    void requestRenderingResolution(HostUIKit::Size size);

    HostUIKit::Screen* screen = nullptr;
    std::unique_ptr<HostUIKit::Window> window;
    /// The main screen's VeltoView included: the connection owns its view.
    std::unique_ptr<HostUIKit::View> view;
    /// Pixels.
    HostUIKit::Size screenSize;
    VeltoRenderingSurface surface;
    bool needRecreateSurface = false;
    HostUIKit::Size requestedRenderingSize{-1.0f, -1.0f};

private:
    /// The view layer's bounds rounded to whole points, times the scale.
    HostUIKit::Size MeasureView(float scale) const;
};

#pragma once
// A rendering plug-in, attached to the application delegate as its render
// delegate: it learns of the main display's surface, of every rebuild of
// it, of orientation changes and of every resolved frame. The base class
// keeps the main surface and follows the life cycle; a plug-in overrides
// the optional methods it wants and answers respondsToSelector for them.

#include "Classes/PluginBase/LifeCycleListener.h"

#include <cstdint>

struct VeltoRenderingSurface;
struct RenderingSurfaceParams;

class RenderPluginDelegate : public virtual LifeCycleListener
{
public:
    /// Required. Keeps the surface and registers the object as a life-cycle listener.
    virtual void mainDisplayInited(VeltoRenderingSurface* surface);
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    /// An engine screen orientation, 1..4.
    virtual void onOrientationChange(int) {}
    virtual void onFrameResolved() {}
    virtual void onDidBecomeActive() {}
    virtual void onWillResignActive() {}
    virtual void onDidReceiveMemoryWarning() {}
    virtual void onWillTerminate() {}

    bool respondsToSelector(PluginSelector selector) const override;

    /// The main display's surface (not owned; it outlives every plug-in).
    VeltoRenderingSurface* mainDisplaySurface = nullptr;
};

/// Performs one render-delegate method; the argument travels as an integer
/// and is read as the method's own (a pointer, or the orientation).
void PerformRenderPluginSelector(RenderPluginDelegate& delegate, PluginSelector selector, intptr_t argument);

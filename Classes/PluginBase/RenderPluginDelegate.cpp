/*
 * Gives render plug-ins their default start-up and turns a selector with an integer argument back
 * into a typed virtual call.
 */
#include "Classes/PluginBase/RenderPluginDelegate.h"

void RenderPluginDelegate::mainDisplayInited(VeltoRenderingSurface* surface)
{
    mainDisplaySurface = surface;
    // Which notifications are observed depends on the derived object's respondsToSelector. A
    // second call registers again and doubles the deliveries.
    RegisterLifeCycleListener(this);
}

bool RenderPluginDelegate::respondsToSelector(PluginSelector selector) const
{
    // An override should still accept this selector, or callers that ask first will skip the
    // start-up above.
    return selector == PluginSelector::mainDisplayInited;
}

// Does not ask respondsToSelector; callSelectorOnArray does so beforehand. The argument must have
// been packed for this selector, since nothing checks its type.
void PerformRenderPluginSelector(RenderPluginDelegate& delegate, PluginSelector selector, intptr_t argument)
{
    switch (selector)
    {
    case PluginSelector::mainDisplayInited:
        delegate.mainDisplayInited(reinterpret_cast<VeltoRenderingSurface*>(argument));
        break;
    case PluginSelector::onBeforeMainDisplaySurfaceRecreate:
        delegate.onBeforeMainDisplaySurfaceRecreate(reinterpret_cast<RenderingSurfaceParams*>(argument));
        break;
    case PluginSelector::onAfterMainDisplaySurfaceRecreate:
        delegate.onAfterMainDisplaySurfaceRecreate();
        break;
    case PluginSelector::onOrientationChange:
        // An orientation of 3 travels as the integer 3 and is narrowed back to int, not read as an
        // address.
        delegate.onOrientationChange(static_cast<int>(argument));
        break;
    case PluginSelector::onFrameResolved:
        delegate.onFrameResolved();
        break;
    case PluginSelector::onDidBecomeActive:
        delegate.onDidBecomeActive();
        break;
    case PluginSelector::onWillResignActive:
        delegate.onWillResignActive();
        break;
    case PluginSelector::onDidReceiveMemoryWarning:
        delegate.onDidReceiveMemoryWarning();
        break;
    case PluginSelector::onWillTerminate:
        delegate.onWillTerminate();
        break;
    default:
        // Life-cycle methods arrive as notifications, never through here.
        break;
    }
}

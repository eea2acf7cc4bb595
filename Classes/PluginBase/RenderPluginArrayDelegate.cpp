/*
 * Fans each render-delegate call out to the plug-ins in the array. Each override packs its
 * argument, if it has one, into an intptr_t and hands it with its selector to callSelectorOnArray,
 * which asks each element whether it implements the method and lets PerformRenderPluginSelector
 * unpack the argument and make the call.
 */
#include "Classes/PluginBase/RenderPluginArrayDelegate.h"

#include "Host/UIKit/Assertion.h"

void RenderPluginArrayDelegate::mainDisplayInited(VeltoRenderingSurface* surface)
{
    // This keeps the surface in the forwarder itself; each element keeps its own copy when its
    // turn comes.
    RenderPluginDelegate::mainDisplayInited(surface);
    callSelectorOnArray(PluginSelector::mainDisplayInited, reinterpret_cast<intptr_t>(surface));
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    callSelectorOnArray(PluginSelector::onBeforeMainDisplaySurfaceRecreate, reinterpret_cast<intptr_t>(params));
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    callSelectorOnArray(PluginSelector::onAfterMainDisplaySurfaceRecreate);
}

void RenderPluginArrayDelegate::onOrientationChange(int orientation)
{
    callSelectorOnArray(PluginSelector::onOrientationChange, orientation);
}

void RenderPluginArrayDelegate::onFrameResolved()
{
    callSelectorOnArray(PluginSelector::onFrameResolved);
}

void RenderPluginArrayDelegate::onDidBecomeActive()
{
    callSelectorOnArray(PluginSelector::onDidBecomeActive);
}

void RenderPluginArrayDelegate::onWillResignActive()
{
    callSelectorOnArray(PluginSelector::onWillResignActive);
}

void RenderPluginArrayDelegate::onDidReceiveMemoryWarning()
{
    callSelectorOnArray(PluginSelector::onDidReceiveMemoryWarning);
}

void RenderPluginArrayDelegate::onWillTerminate()
{
    callSelectorOnArray(PluginSelector::onWillTerminate);
}

// Life-cycle selectors such as didBecomeActive get false, so the registration in the base
// mainDisplayInited adds no observers for the forwarder. The answer does not depend on the array:
// it is true even when the array is empty.
bool RenderPluginArrayDelegate::respondsToSelector(PluginSelector selector) const
{
    switch (selector)
    {
    case PluginSelector::mainDisplayInited:
    case PluginSelector::onBeforeMainDisplaySurfaceRecreate:
    case PluginSelector::onAfterMainDisplaySurfaceRecreate:
    case PluginSelector::onOrientationChange:
    case PluginSelector::onFrameResolved:
    case PluginSelector::onDidBecomeActive:
    case PluginSelector::onWillResignActive:
    case PluginSelector::onDidReceiveMemoryWarning:
    case PluginSelector::onWillTerminate:
        return true;
    default:
        return false;
    }
}

void RenderPluginArrayDelegate::callSelectorOnArray(PluginSelector selector)
{
    // The zero is a filler that methods without a parameter never read; a pointer method sent this
    // way would receive null.
    callSelectorOnArray(selector, 0);
}

// The copied shared pointers also keep each element alive until the loop ends, even if a plug-in
// removes it. An element added during a call is first reached by the next call.
void RenderPluginArrayDelegate::callSelectorOnArray(PluginSelector selector, intptr_t argument)
{
    // A copy: a plug-in may change the array from inside its call.
    const std::vector<std::shared_ptr<PluginObject>> delegates = m_DelegateArray;
    for (const std::shared_ptr<PluginObject>& element : delegates)
    {
        // A null element also gives null here, so it raises the assertion just as an object of
        // another type does.
        auto* delegate = dynamic_cast<RenderPluginDelegate*>(element.get());
        HOST_ASSERT(delegate != nullptr, "only render delegates can be added to RenderPluginArrayDelegate");
        if (delegate->respondsToSelector(selector))
            PerformRenderPluginSelector(*delegate, selector, argument);
    }
}

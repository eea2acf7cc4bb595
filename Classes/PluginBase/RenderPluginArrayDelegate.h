#pragma once
// A render delegate that forwards every call to an array of render
// delegates, in order, skipping those that do not implement the method.

#include "Classes/PluginBase/RenderPluginDelegate.h"

#include <memory>
#include <vector>

class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    /// The base behaviour first, then forwarded.
    void mainDisplayInited(VeltoRenderingSurface* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onOrientationChange(int orientation) override;
    void onFrameResolved() override;
    void onDidBecomeActive() override;
    void onWillResignActive() override;
    void onDidReceiveMemoryWarning() override;
    void onWillTerminate() override;

    bool respondsToSelector(PluginSelector selector) const override;

    /// Every element must be a RenderPluginDelegate: another object is a
    /// programming error and raises the platform's assertion.
    void callSelectorOnArray(PluginSelector selector);
    void callSelectorOnArray(PluginSelector selector, intptr_t argument);

    const std::vector<std::shared_ptr<PluginObject>>& delegateArray() const { return m_DelegateArray; }
    void setDelegateArray(std::vector<std::shared_ptr<PluginObject>> delegates) { m_DelegateArray = std::move(delegates); }

private:
    std::vector<std::shared_ptr<PluginObject>> m_DelegateArray;
};

// The render plug-in delegates and the life-cycle listeners.

#include "Classes/PluginBase/AppDelegateListener.h"
#include "Classes/PluginBase/RenderPluginArrayDelegate.h"
#include "Classes/Velto/GlesHelper.h"
#include "Classes/tests/ShellTestSupport.h"
#include "Host/UIKit/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using PluginTest = ShellTest;

/// Records every call it implements; implements what it is told.
class RecordingDelegate : public RenderPluginDelegate
{
public:
    explicit RecordingDelegate(std::vector<PluginSelector> implemented) : m_Implemented(std::move(implemented)) {}

    bool respondsToSelector(PluginSelector selector) const override
    {
        // A selector missing from the list gets the base class's answer, so the list can add to
        // what the base reports but never take away from it.
        for (PluginSelector own : m_Implemented)
            if (own == selector)
                return true;
        return RenderPluginDelegate::respondsToSelector(selector);
    }

    void mainDisplayInited(VeltoRenderingSurface* surface) override
    {
        // The base version must run as well: this class never sets mainDisplaySurface itself, and
        // the array test reads it back from the delegate.
        RenderPluginDelegate::mainDisplayInited(surface);
        calls.push_back("mainDisplayInited");
    }
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        // Logging renderW shows that the caller's own parameters arrived: 320 becomes "before
        // 320". The pointer is read unchecked, so it must not be null.
        calls.push_back("before " + std::to_string(params->renderW));
    }
    void onAfterMainDisplaySurfaceRecreate() override { calls.push_back("after"); }
    void onOrientationChange(int orientation) override { calls.push_back("orientation " + std::to_string(orientation)); }
    void onFrameResolved() override { calls.push_back("frameResolved"); }
    void onWillTerminate() override { calls.push_back("willTerminate"); }
    void didBecomeActive(const HostUIKit::Notification&) override { calls.push_back("didBecomeActive"); }

    std::vector<std::string> calls;

private:
    std::vector<PluginSelector> m_Implemented;
};

class NotADelegate : public PluginObject
{
};

// One delegate lists five selectors and the other just one; comparing both logs shows whether the
// array asks each element before forwarding.
TEST_F(PluginTest, ArrayForwardsEachCallToTheElementsThatImplementIt)
{
    auto everything = std::make_shared<RecordingDelegate>(std::vector<PluginSelector>{
        PluginSelector::onBeforeMainDisplaySurfaceRecreate, PluginSelector::onAfterMainDisplaySurfaceRecreate,
        PluginSelector::onOrientationChange, PluginSelector::onFrameResolved, PluginSelector::onWillTerminate});
    auto frameOnly = std::make_shared<RecordingDelegate>(std::vector<PluginSelector>{PluginSelector::onFrameResolved});
    RenderPluginArrayDelegate array;
    array.setDelegateArray({everything, frameOnly});

    VeltoRenderingSurface surface;
    RenderingSurfaceParams params;
    params.renderW = 320;
    array.mainDisplayInited(&surface);
    array.onBeforeMainDisplaySurfaceRecreate(&params);
    array.onAfterMainDisplaySurfaceRecreate();
    array.onOrientationChange(3);
    array.onFrameResolved();
    array.onWillTerminate();
    // No expected log below has an entry for this call, so it must leave both delegates' records
    // untouched.
    array.onDidBecomeActive();

    EXPECT_EQ(array.mainDisplaySurface, &surface);
    EXPECT_EQ(everything->mainDisplaySurface, &surface);
    EXPECT_EQ(everything->calls, (std::vector<std::string>{"mainDisplayInited", "before 320", "after",
                                                           "orientation 3", "frameResolved", "willTerminate"}));
    // The same calls leave two entries here: surface recreation, orientation and termination must
    // not reach a delegate that does not list them.
    EXPECT_EQ(frameOnly->calls, (std::vector<std::string>{"mainDisplayInited", "frameResolved"}));
}

TEST_F(PluginTest, EmptyArrayForwardsNothingButStillListens)
{
    // No delegate array is set, so the forwarding calls have no elements to reach; the array must
    // still take the surface for itself.
    RenderPluginArrayDelegate array;
    VeltoRenderingSurface surface;
    array.mainDisplayInited(&surface);
    array.onFrameResolved();
    EXPECT_EQ(array.mainDisplaySurface, &surface);
}

TEST_F(PluginTest, ArrayRefusesAnElementThatIsNoRenderDelegate)
{
    RenderPluginArrayDelegate array;
    // Storing the wrong kind of object is accepted; the process ends at the first forwarded call.
    // EXPECT_DEATH runs that call in a child process and matches the message against its error
    // output, so the test itself carries on.
    array.setDelegateArray({std::make_shared<NotADelegate>()});
    EXPECT_DEATH(array.onFrameResolved(), "only render delegates can be added to RenderPluginArrayDelegate");
}

TEST_F(PluginTest, LifeCycleListenerHearsOnlyWhatItImplementsOncePerRegistration)
{
    RecordingDelegate listener({PluginSelector::didBecomeActive});
    RegisterLifeCycleListener(&listener);
    HostUIKit::NotificationCenter& center = HostUIKit::NotificationCenter::Default();
    center.Post(kApplicationDidBecomeActiveNotification);
    center.Post(kApplicationWillResignActiveNotification);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"didBecomeActive"}));

    // A second registration of the same listener is not merged with the first: one post now gives
    // two entries. The log is cleared before that post so that the earlier entry is not counted as
    // a third.
    RegisterLifeCycleListener(&listener);
    listener.calls.clear();
    center.Post(kApplicationDidBecomeActiveNotification, &listener);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"didBecomeActive", "didBecomeActive"}));
}

/// An app-delegate listener of URLs and memory warnings, with one life-cycle method.
class UrlListener : public AppDelegateListener
{
public:
    // Unlike RecordingDelegate, this does not ask the base class, so these three selectors are the
    // complete answer and each has its override below.
    bool respondsToSelector(PluginSelector selector) const override
    {
        return selector == PluginSelector::onOpenURL || selector == PluginSelector::applicationDidReceiveMemoryWarning ||
               selector == PluginSelector::willTerminate;
    }
    void onOpenURL(const HostUIKit::Notification& notification) override { urls.push_back(notification.userInfo["url"]); }
    void applicationDidReceiveMemoryWarning(const HostUIKit::Notification&) override { ++warnings; }
    void willTerminate(const HostUIKit::Notification&) override { ++terminations; }

    std::vector<std::string> urls;
    int warnings = 0;
    int terminations = 0;
};

TEST_F(PluginTest, AppDelegateListenerFollowsTheShellsNotificationsToo)
{
    UrlListener listener;
    RegisterAppDelegateListener(&listener);
    HostUIKit::NotificationCenter& center = HostUIKit::NotificationCenter::Default();
    center.Post(kVeltoOnOpenURL, nullptr, {{"url", "velto://level/2"}});
    center.Post(kApplicationDidReceiveMemoryWarningNotification);
    center.Post(kApplicationWillTerminateNotification);
    // respondsToSelector names nothing for this post, so it must change none of the three records
    // checked next.
    center.Post(kVeltoDidReceiveLocalNotification);
    EXPECT_EQ(listener.urls, (std::vector<std::string>{"velto://level/2"}));
    EXPECT_EQ(listener.warnings, 1);
    EXPECT_EQ(listener.terminations, 1);
}
} // namespace

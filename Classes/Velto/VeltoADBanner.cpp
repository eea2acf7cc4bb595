#include "Classes/Velto/VeltoADBanner.h"

#include "Classes/UI/VeltoView.h"
#include "Classes/Velto/ApplicationEvents.h"
#include "Classes/VeltoAppController.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/Screen.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/input/TouchTable.h"

namespace
{
constexpr int kAutoresizingFlexibleWidthAndHeight =
    HostUIKit::kAutoresizingFlexibleWidth | HostUIKit::kAutoresizingFlexibleHeight;

void UpdateOrientationFromRootController()
{
    if (VeltoAppController* app = GetAppController())
        app->updateOrientationFromController(app->rootViewController());
}
} // namespace

VeltoADBanner::VeltoADBanner(HostUIKit::View* parent, int layout, int type)
{
    initImpl(parent, layout, type);
}

void VeltoADBanner::initImpl(HostUIKit::View* parent, int layout, int type)
{
    // Before system 6.0 the class knows only the standard banner.
    _view = HostIAd::BannerView::AnswersAdType() ? std::make_unique<HostIAd::BannerView>(type)
                                                 : std::make_unique<HostIAd::BannerView>();
    _view->SetContentScaleFactor(HostUIKit::Screen::MainScreen().GetScale());
    if (parent != nullptr)
        _view->SetBounds(parent->GetBounds());
    _view->autoresizingMask = kAutoresizingFlexibleWidthAndHeight;
    _view->delegate = this;
    _bannerLayout = layout;
    _showingBanner = false;
    if (parent != nullptr)
        parent->AddSubview(_view.get());
    orientBannerImpl(HostUIKit::Application::Shared().GetStatusBarOrientation());
    layoutBannerImpl();

    HostUIKit::NotificationCenter& center = HostUIKit::NotificationCenter::Default();
    center.AddObserver(this, kVeltoViewWillRotate, [this](const HostUIKit::Notification&) { orientationWillChange(); });
    center.AddObserver(this, kVeltoViewDidRotate,
                       [this](const HostUIKit::Notification& notification) { orientationDidChange(notification); });
    TouchTable::RegisterView(_view.get(), kTouchViewMeasuredInMainView);
}

VeltoADBanner::~VeltoADBanner()
{
    HostUIKit::NotificationCenter::Default().RemoveObserver(this);
    TouchTable::UnregisterView(_view.get());
    _view->delegate = nullptr;
    _view->RemoveFromSuperview();
    // A banner freed while its action is up gets no finish call: the engine
    // must not stay paused for it.
    if (_pausedEngine)
        VeltoSetPaused(false);
}

void VeltoADBanner::layoutBanner(int layout)
{
    _bannerLayout = layout;
    layoutBannerImpl();
}

void VeltoADBanner::positionForUserLayout(HostUIKit::Point center)
{
    _userLayoutCenter = center;
    layoutBannerImpl();
}

void VeltoADBanner::showBanner(bool show)
{
    _view->hidden = false;
    _showingBanner = show;
    layoutBannerImpl();
}

void VeltoADBanner::orientationWillChange()
{
    _view->hidden = true;
}

void VeltoADBanner::orientationDidChange(const HostUIKit::Notification& notification)
{
    if (_showingBanner)
        _view->hidden = false;
    int orientation = HostUIKit::Application::Shared().GetStatusBarOrientation();
    if (const auto* veltoView = static_cast<const VeltoView*>(notification.object))
        orientation = veltoView->contentOrientation();
    orientBannerImpl(orientation);
    layoutBannerImpl();
}

bool VeltoADBanner::isMediumRectangle() const
{
    return HostIAd::BannerView::AnswersAdType() && _view->GetAdType() == HostIAd::kBannerAdTypeMediumRectangle;
}

float VeltoADBanner::layoutXImpl(const HostUIKit::View& parent) const
{
    const float parentWidth = parent.GetBounds().size.width;
    const float width = _view->GetBounds().size.width;
    if (!isMediumRectangle())
        return parentWidth / 2.0f;
    const int horizontal = (_bannerLayout >> 2) & 3;
    if (_bannerLayout == kBannerLayoutManual || horizontal == 3)
        return _userLayoutCenter.x;
    if (horizontal == 0)
        return width / 2.0f;
    if (horizontal == 1)
        return parentWidth - width / 2.0f;
    return parentWidth / 2.0f;
}

float VeltoADBanner::layoutYImpl(const HostUIKit::View& parent) const
{
    const float parentHeight = parent.GetBounds().size.height;
    const float height = _view->GetBounds().size.height;
    if (!_showingBanner)
        return parentHeight + height;
    if (_bannerLayout == kBannerLayoutManual)
        return _userLayoutCenter.y;
    const int vertical = _bannerLayout & (isMediumRectangle() ? 3 : 1);
    if (vertical == 0)
        return height / 2.0f;
    if (vertical == 1)
        return parentHeight - height / 2.0f;
    if (vertical == 2)
        return parentHeight / 2.0f;
    return _userLayoutCenter.y;
}

void VeltoADBanner::layoutBannerImpl()
{
    HostUIKit::View* parent = _view->GetSuperview();
    if (parent == nullptr)
        return;
    const HostUIKit::Size size = _view->SizeThatFits(parent->GetBounds().size);
    // The size first: the place depends on it.
    HostUIKit::Rect bounds = _view->GetBounds();
    bounds.size = size;
    _view->SetBounds(bounds);
    const float x = layoutXImpl(*parent);
    const float y = layoutYImpl(*parent);
    _view->SetFrame(HostUIKit::Rect{{x - size.width / 2.0f, y - size.height / 2.0f}, size});
    parent->LayoutSubviews();
}

bool VeltoADBanner::BannerViewActionShouldBegin(HostIAd::BannerView&, bool willLeaveApplication)
{
    // An action that leaves the application pauses it through resigning active.
    if (!willLeaveApplication && !_pausedEngine)
    {
        VeltoSetPaused(true);
        _pausedEngine = true;
    }
    return true;
}

void VeltoADBanner::BannerViewActionDidFinish(HostIAd::BannerView&)
{
    UpdateOrientationFromRootController();
    if (_pausedEngine)
    {
        _pausedEngine = false;
        VeltoSetPaused(false);
    }
    SetApplicationEventFlag(kManagedBannerWasClicked);
}

void VeltoADBanner::BannerViewDidLoadAd(HostIAd::BannerView&)
{
    SetApplicationEventFlag(kManagedBannerWasLoaded);
}

void VeltoADBanner::BannerViewDidFailToReceiveAd(HostIAd::BannerView&, const HostIAd::AdError& error)
{
    PrintConsole("ADBannerView error: %s\n", error.localizedDescription.c_str());
    _showingBanner = false;
    layoutBannerImpl();
}

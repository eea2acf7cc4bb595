#pragma once
// One ad banner laid over the game view: the platform's banner view, placed
// by a layout code (or a centre the script chose) and moved below the
// parent's bottom edge while hidden. A tap whose action stays in the
// application pauses the engine until the action ends; the banner then
// resumes it and raises the banner-clicked event; a loaded ad raises the
// banner-loaded event. Main thread only.

#include "Host/UIKit/Geometry.h"
#include "Host/iAd/BannerView.h"

#include <memory>

namespace HostUIKit
{
struct Notification;
class View;
} // namespace HostUIKit

/// Banner layout: -1 manual; else bits 0..1 vertical (0 top, 1 bottom, 2
/// centre, 3 manual) and bits 2..3 horizontal (0 left, 1 right, 2 centre,
/// 3 manual). A standard banner uses only bit 0 and is always centred.
inline constexpr int kBannerLayoutManual = -1;

class VeltoADBanner : public HostIAd::BannerViewDelegate
{
public:
    /// initWithParent:layout:type: over the parent (not owned, must outlive the banner).
    VeltoADBanner(HostUIKit::View* parent, int layout, int type);
    /// initWithParent:layout: (a standard banner).
    VeltoADBanner(HostUIKit::View* parent, int layout) : VeltoADBanner(parent, layout, 0) {}
    /// dealloc; resumes the engine when a tap's action of this banner still holds it paused.
    ~VeltoADBanner() override;
    VeltoADBanner(const VeltoADBanner&) = delete;
    VeltoADBanner& operator=(const VeltoADBanner&) = delete;

    HostIAd::BannerView* view() const { return _view.get(); }
    bool showingBanner() const { return _showingBanner; }
    bool adVisible() const { return _showingBanner; }
    int bannerLayout() const { return _bannerLayout; }

    void layoutBanner(int layout);
    void positionForUserLayout(HostUIKit::Point center);
    /// A hidden banner is moved off screen, not hidden.
    void showBanner(bool show);
    void orientationWillChange();
    void orientationDidChange(const HostUIKit::Notification& notification);

    /// Places the banner by its layout and sizes it to what it fits into its parent.
    void layoutBannerImpl();
    float layoutXImpl(const HostUIKit::View& parent) const;
    float layoutYImpl(const HostUIKit::View& parent) const;
    /// Only a banner class that knows ad types makes medium rectangles.
    bool isMediumRectangle() const;

    // The banner view's delegate.
    bool BannerViewActionShouldBegin(HostIAd::BannerView& banner, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(HostIAd::BannerView& banner) override;
    void BannerViewDidLoadAd(HostIAd::BannerView& banner) override;
    void BannerViewDidFailToReceiveAd(HostIAd::BannerView& banner, const HostIAd::AdError& error) override;

private:
    void initImpl(HostUIKit::View* parent, int layout, int type);
    /// Nothing to do on this platform: layout alone follows the turn.
    void orientBannerImpl(int) {}

    std::unique_ptr<HostIAd::BannerView> _view;
    HostUIKit::Point _userLayoutCenter;
    int _bannerLayout = 0;
    bool _showingBanner = false;
    /// A tap's action paused the engine and has not ended.
    bool _pausedEngine = false;
};

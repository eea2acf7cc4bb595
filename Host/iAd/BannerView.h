#pragma once
// The ad banner view of the stand-in: a view that asks the ad network for
// an ad when it is made, reports the answer to its delegate, and runs the
// action of a tap (a full-screen ad over the application) until the user
// closes it. A standard banner is as wide as its parent and 50 points high
// (66 on a tablet); a medium rectangle is 300 x 250 points. After a failed
// load the banner asks again. Main thread only.

#include "Host/UIKit/View.h"
#include "Host/iAd/AdError.h"

#include <memory>

namespace HostIAd
{
class BannerView;

enum BannerAdType
{
    kBannerAdTypeBanner = 0,
    kBannerAdTypeMediumRectangle = 1,
};

class BannerViewDelegate
{
public:
    virtual ~BannerViewDelegate() = default;
    /// A tap: the action begins only when this answers true.
    virtual bool BannerViewActionShouldBegin(BannerView&, bool /*willLeaveApplication*/) { return true; }
    virtual void BannerViewActionDidFinish(BannerView&) {}
    virtual void BannerViewDidLoadAd(BannerView&) {}
    virtual void BannerViewDidFailToReceiveAd(BannerView&, const AdError&) {}
};

class BannerView : public HostUIKit::View
{
public:
    /// Whether the class answers initWithAdType: and adType (system 6.0 on);
    /// before that only the standard banner exists.
    static bool AnswersAdType();

    /// init: a standard banner.
    BannerView();
    /// initWithAdType:; a type other than the medium rectangle makes a standard banner.
    explicit BannerView(int adType);
    ~BannerView() override;

    int GetAdType() const { return m_AdType; }
    bool IsBannerLoaded() const { return m_Loaded; }
    bool IsBannerViewActionInProgress() const { return m_ActionInProgress; }
    /// The banner's size for a parent of that size.
    HostUIKit::Size SizeThatFits(HostUIKit::Size parentSize) const;

    /// Not owned; null: nobody hears the banner.
    BannerViewDelegate* delegate = nullptr;

    /// The ad network's side: the user taps the banner; true when an action began.
    bool Tap(bool leavesApplication);
    /// The user closes the action; false when none runs.
    bool FinishAction();
    /// On screen: loaded, shown, in a parent, and overlapping the parent's bounds.
    bool IsTappable() const;

private:
    void RequestAd();

    int m_AdType = kBannerAdTypeBanner;
    bool m_Loaded = false;
    bool m_ActionInProgress = false;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};
} // namespace HostIAd

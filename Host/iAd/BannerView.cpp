/*
 * Keeps a banner's loading and tap action in step with the ad network. The constructor joins the
 * network's list and asks for an ad; the answer sets the loaded flag, and a failure leads to
 * another request. Tap starts an action if the banner is tappable and the delegate agrees, and
 * FinishAction ends it.
 */
#include "Host/iAd/BannerView.h"

#include "Host/Foundation/NumericStringCompare.h"
#include "Host/UIKit/Device.h"
#include "Host/iAd/AdNetwork.h"

namespace HostIAd
{
namespace
{
constexpr float kBannerHeightPhone = 50.0f;
constexpr float kBannerHeightPad = 66.0f;
constexpr float kMediumRectangleWidth = 300.0f;
constexpr float kMediumRectangleHeight = 250.0f;
} // namespace

bool BannerView::AnswersAdType()
{
    // Plain text order would put "10.0" before "6.0", so the versions go through CompareNumeric.
    return HostFoundation::CompareNumeric(HostUIKit::Device::Current().GetSystemVersion(), "6.0") >= 0;
}

BannerView::BannerView() : BannerView(kBannerAdTypeBanner)
{
}

BannerView::BannerView(int adType)
    : View(HostUIKit::Rect{}), m_AdType(adType == kBannerAdTypeMediumRectangle ? adType : kBannerAdTypeBanner)
{
    // No parent is known yet, so a standard banner starts with width 0 and its full height. At x 0
    // it cannot be tapped until it gets a width; a medium rectangle has its 300 x 250 at once.
    SetBounds(HostUIKit::Rect{{0.0f, 0.0f}, SizeThatFits(HostUIKit::Size{})});
    AdNetwork::Shared().AddBanner(this);
    RequestAd();
}

BannerView::~BannerView()
{
    AdNetwork::Shared().RemoveBanner(this);
}

HostUIKit::Size BannerView::SizeThatFits(HostUIKit::Size parentSize) const
{
    if (m_AdType == kBannerAdTypeMediumRectangle)
        return HostUIKit::Size{kMediumRectangleWidth, kMediumRectangleHeight};
    const bool pad = HostUIKit::Device::Current().IsPad();
    return HostUIKit::Size{parentSize.width, pad ? kBannerHeightPad : kBannerHeightPhone};
}

void BannerView::RequestAd()
{
    // The lambda holds a raw this, and m_Alive goes along as the requester so that the network
    // drops the answer once the banner is destroyed.
    AdNetwork::Shared().RequestAd(m_Alive, [this](const AdError* error) {
        if (error == nullptr)
        {
            m_Loaded = true;
            if (delegate != nullptr)
                delegate->BannerViewDidLoadAd(*this);
            return;
        }
        // The retry is queued before the delegate is told, so no member is touched after that
        // call, in which the delegate may destroy the banner.
        m_Loaded = false;
        // The platform keeps trying; the answer to the retry comes like any other.
        RequestAd();
        if (delegate != nullptr)
            delegate->BannerViewDidFailToReceiveAd(*this, *error);
    });
}

bool BannerView::IsTappable() const
{
    const HostUIKit::View* parent = GetSuperview();
    if (!m_Loaded || hidden || parent == nullptr || m_ActionInProgress)
        return false;
    const HostUIKit::Rect frame = GetFrame();
    const HostUIKit::Size area = parent->GetBounds().size;
    // Touching edges do not count as overlap. In a parent 480 high, a banner at y 480 is off
    // screen, while one at y 479 can be tapped.
    return frame.origin.x < area.width && frame.origin.y < area.height && frame.origin.x + frame.size.width > 0.0f &&
           frame.origin.y + frame.size.height > 0.0f;
}

bool BannerView::Tap(bool leavesApplication)
{
    if (!IsTappable())
        return false;
    if (delegate != nullptr && !delegate->BannerViewActionShouldBegin(*this, leavesApplication))
        return false;
    // An action that leaves the application ends there; the application
    // resigns active instead (the scenario's `resign`).
    m_ActionInProgress = !leavesApplication;
    return true;
}

bool BannerView::FinishAction()
{
    if (!m_ActionInProgress)
        return false;
    // Cleared first, so the delegate sees no action running and the banner can be tapped again.
    m_ActionInProgress = false;
    if (delegate != nullptr)
        delegate->BannerViewActionDidFinish(*this);
    return true;
}
} // namespace HostIAd

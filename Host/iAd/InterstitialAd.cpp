/*
 * Loads one full-screen ad per object and tracks whether it is ready and which controller presents
 * it. The request is made once, in the constructor; Close and Unload both drop the ad, so showing
 * another takes a new object.
 */
#include "Host/iAd/InterstitialAd.h"

#include "Host/UIKit/Device.h"
#include "Host/iAd/AdNetwork.h"

namespace HostIAd
{
InterstitialAd::InterstitialAd()
{
    AdNetwork::Shared().AddInterstitial(this);
    AdNetwork::Shared().RequestAd(m_Alive, [this](const AdError* error) {
        // Declared outside the block because error may point to it until the delegate returns. Off
        // a tablet, a successful answer becomes an inventory error, while a failure from the
        // network keeps its own code.
        AdError phoneError;
        if (error == nullptr && !HostUIKit::Device::Current().IsPad())
        {
            phoneError = MakeAdError(kAdErrorInventoryUnavailable);
            error = &phoneError;
        }
        m_Loaded = error == nullptr;
        if (delegate == nullptr)
            return;
        if (error == nullptr)
            delegate->InterstitialAdDidLoad(*this);
        else
            delegate->InterstitialAdDidFail(*this, *error);
    });
}

InterstitialAd::~InterstitialAd()
{
    AdNetwork::Shared().RemoveInterstitial(this);
}

bool InterstitialAd::PresentFromViewController(HostUIKit::ViewController& controller)
{
    if (!m_Loaded || m_Presenter != nullptr)
        return false;
    m_Presenter = &controller;
    return true;
}

bool InterstitialAd::Close()
{
    if (m_Presenter == nullptr)
        return false;
    // Both fields are reset before the callback, so presenting again from inside it returns false.
    m_Presenter = nullptr;
    m_Loaded = false;
    if (delegate != nullptr)
        delegate->InterstitialAdActionDidFinish(*this);
    return true;
}

bool InterstitialAd::Unload()
{
    if (!m_Loaded)
        return false;
    // Also takes a presented ad off screen; the delegate then hears of the unload, not of a
    // finished action.
    m_Presenter = nullptr;
    m_Loaded = false;
    if (delegate != nullptr)
        delegate->InterstitialAdDidUnload(*this);
    return true;
}
} // namespace HostIAd

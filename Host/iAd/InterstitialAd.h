#pragma once
// The full-screen ad of the stand-in. It asks the ad network for an ad when
// it is made; once loaded it can be presented from a view controller and
// stays on screen until the user closes it or its ad unloads, after which it
// holds no ad. Interstitials exist only on the tablet idiom: on a phone every
// request fails with "inventory unavailable". Main thread only.

#include "Host/iAd/AdError.h"

#include <memory>

namespace HostUIKit
{
class ViewController;
}

namespace HostIAd
{
class InterstitialAd;

class InterstitialAdDelegate
{
public:
    virtual ~InterstitialAdDelegate() = default;
    virtual void InterstitialAdDidLoad(InterstitialAd&) {}
    virtual void InterstitialAdDidFail(InterstitialAd&, const AdError&) {}
    /// The ad went away; it holds no ad any more.
    virtual void InterstitialAdDidUnload(InterstitialAd&) {}
    /// The user closed the presented ad.
    virtual void InterstitialAdActionDidFinish(InterstitialAd&) {}
};

class InterstitialAd
{
public:
    InterstitialAd();
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    bool IsLoaded() const { return m_Loaded; }
    bool IsPresented() const { return m_Presenter != nullptr; }
    HostUIKit::ViewController* GetPresenter() const { return m_Presenter; }

    /// Shows the loaded ad over the controller. Without a loaded ad nothing
    /// shows and the answer is false (the platform would raise).
    bool PresentFromViewController(HostUIKit::ViewController& controller);

    /// Not owned.
    InterstitialAdDelegate* delegate = nullptr;

    /// The ad network's side: the user closes the presented ad; false when none shows.
    bool Close();
    /// The ad unloads (shown or not); false when it holds none.
    bool Unload();

private:
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    bool m_Loaded = false;
    HostUIKit::ViewController* m_Presenter = nullptr;
};
} // namespace HostIAd

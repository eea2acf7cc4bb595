#pragma once
// One full-screen ad for scripts: the platform's interstitial, presented from
// the root view controller. The engine is paused while the ad is on screen
// and only then: a request to show an ad that is not loaded (never loaded,
// or dropped after an earlier showing) is refused with a warning and leaves
// the engine running, and an interstitial freed while on screen resumes the
// engine itself. After each showing the ad is replaced (auto-reload) or
// dropped until reloadAD. Main thread only.

#include "Host/iAd/InterstitialAd.h"

#include <memory>

namespace HostUIKit
{
class ViewController;
}

class VeltoInterstitialAd : public HostIAd::InterstitialAdDelegate
{
public:
    /// initWithController:autoReload:; the controller is not owned.
    VeltoInterstitialAd(HostUIKit::ViewController* controller, bool autoReload);
    ~VeltoInterstitialAd() override;
    VeltoInterstitialAd(const VeltoInterstitialAd&) = delete;
    VeltoInterstitialAd& operator=(const VeltoInterstitialAd&) = delete;

    /// Null once the ad was dropped.
    HostIAd::InterstitialAd* view() const { return _view.get(); }
    bool isLoaded() const { return _view != nullptr && _view->IsLoaded(); }
    bool isShowing() const { return _pausedEngine; }

    /// Presents a loaded ad and pauses the engine; false (warned) when there is none.
    bool show();
    void unloadAD();
    void reloadAD();

    void InterstitialAdDidLoad(HostIAd::InterstitialAd& ad) override;
    void InterstitialAdDidFail(HostIAd::InterstitialAd& ad, const HostIAd::AdError& error) override;
    void InterstitialAdDidUnload(HostIAd::InterstitialAd& ad) override;
    void InterstitialAdActionDidFinish(HostIAd::InterstitialAd& ad) override;

private:
    /// The ad left the screen: orientation, resume, then a fresh ad or none.
    void adFinished();
    /// Drops the ad after the callback it may be running in has returned.
    void releaseView();

    std::unique_ptr<HostIAd::InterstitialAd> _view;
    HostUIKit::ViewController* _presentController = nullptr;
    bool _autoReload = false;
    bool _pausedEngine = false;
};

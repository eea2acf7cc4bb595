#include "Classes/Velto/VeltoInterstitialAd.h"

#include "Classes/Velto/ApplicationEvents.h"
#include "Classes/VeltoAppController.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"

VeltoInterstitialAd::VeltoInterstitialAd(HostUIKit::ViewController* controller, bool autoReload)
    : _view(std::make_unique<HostIAd::InterstitialAd>()), _presentController(controller), _autoReload(autoReload)
{
    _view->delegate = this;
}

VeltoInterstitialAd::~VeltoInterstitialAd()
{
    if (_view != nullptr)
        _view->delegate = nullptr;
    // No callback can resume the engine for an ad that is gone.
    if (_pausedEngine)
        VeltoSetPaused(false);
}

bool VeltoInterstitialAd::show()
{
    if (_pausedEngine)
        return false;
    if (!isLoaded())
    {
        WarningString("ADInterstitialAd: there is no loaded ad to show; check ADInterstitialAd.loaded first");
        return false;
    }
    if (_presentController == nullptr)
    {
        WarningString("ADInterstitialAd: there is no view controller to present the ad from");
        return false;
    }
    VeltoSetPaused(true);
    _pausedEngine = true;
    if (!_view->PresentFromViewController(*_presentController))
    {
        _pausedEngine = false;
        VeltoSetPaused(false);
        WarningString("ADInterstitialAd: the ad could not be presented");
        return false;
    }
    return true;
}

void VeltoInterstitialAd::releaseView()
{
    if (_view == nullptr)
        return;
    _view->delegate = nullptr;
    std::shared_ptr<HostIAd::InterstitialAd> held(std::move(_view));
    HostUIKit::RunLoop::Main().PerformAfterDelay([held] {}, 0.0);
}

void VeltoInterstitialAd::unloadAD()
{
    releaseView();
}

void VeltoInterstitialAd::reloadAD()
{
    unloadAD();
    _view = std::make_unique<HostIAd::InterstitialAd>();
    _view->delegate = this;
}

void VeltoInterstitialAd::InterstitialAdDidLoad(HostIAd::InterstitialAd&)
{
    SetApplicationEventFlag(kManagedInterstitialWasLoaded);
}

void VeltoInterstitialAd::InterstitialAdDidFail(HostIAd::InterstitialAd&, const HostIAd::AdError& error)
{
    PrintConsole("ADInterstitialAd error: %s\n", error.localizedDescription.c_str());
    reloadAD();
}

void VeltoInterstitialAd::InterstitialAdDidUnload(HostIAd::InterstitialAd&)
{
    adFinished();
}

void VeltoInterstitialAd::InterstitialAdActionDidFinish(HostIAd::InterstitialAd&)
{
    adFinished();
}

void VeltoInterstitialAd::adFinished()
{
    if (VeltoAppController* app = GetAppController())
        app->updateOrientationFromController(app->rootViewController());
    if (_pausedEngine)
    {
        _pausedEngine = false;
        VeltoSetPaused(false);
    }
    if (_autoReload)
        reloadAD();
    else
        unloadAD();
}

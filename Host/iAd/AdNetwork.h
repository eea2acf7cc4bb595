#pragma once
// The ad server and the user of the ad stand-in. Every banner and
// interstitial asks it for an ad when it is made (and again after a failed
// load); the ad arrives, or the request fails, a fixed number of refreshes
// of the main run loop later, on the main thread. What the user does with
// the ads (tapping a banner, closing what the tap opened or a full-screen
// ad) comes from the scenario's "ads" service or from tests.
//
// Scenario verbs (`<refresh> service ads VERB ...`):
//   load-after N        requests made from now on answer N refreshes later (default 30, at least 1)
//   fail-next CODE      the next request to answer fails with that ad error code
//   banner-click [leave] the user taps the first loaded banner on screen; with
//                       `leave` its action leaves the application
//   dismiss             the user closes the banner action or the interstitial on screen
//   unload              the interstitial on screen, else the first loaded one, unloads its ad
// Main thread only.

#include "Host/iAd/AdError.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace HostIAd
{
class BannerView;
class InterstitialAd;

class AdNetwork
{
public:
    static constexpr uint64_t kDefaultLoadRefreshes = 30;

    static AdNetwork& Shared();

    /// Refreshes between a request and its answer for requests made from now on; 0 counts as 1.
    void SetLoadRefreshes(uint64_t refreshes) { m_LoadRefreshes = refreshes > 0 ? refreshes : 1; }
    uint64_t GetLoadRefreshes() const { return m_LoadRefreshes; }
    /// The next request to answer fails with the code (several queue up).
    void FailNext(int code) { m_Failures.push_back(code); }

    /// Answers the request after the configured refreshes: `answer` gets null
    /// for an ad, else the error. Nothing arrives once `requester` has expired.
    void RequestAd(std::weak_ptr<void> requester, std::function<void(const AdError* error)> answer);

    /// The user's taps and closings; false with the reason when nothing is there to act on.
    bool ClickBanner(bool leavesApplication, std::string& error);
    bool Dismiss(std::string& error);
    bool UnloadInterstitial(std::string& error);

    /// The scenario's "ads" service (words: the verb, then its arguments).
    bool HandleScenarioLine(const std::vector<std::string>& words, std::string& error);
    /// Registers HandleScenarioLine as the scenario service "ads".
    void RegisterScenarioService();

    // The live ads, kept by their constructors and destructors.
    void AddBanner(BannerView* banner);
    void RemoveBanner(BannerView* banner);
    void AddInterstitial(InterstitialAd* interstitial);
    void RemoveInterstitial(InterstitialAd* interstitial);

    /// The default delay and no queued failures; the live ads stay (tests).
    void ResetForTests();

private:
    AdNetwork() = default;
    void Countdown(uint64_t remaining, std::weak_ptr<void> requester,
                   std::shared_ptr<std::function<void(const AdError*)>> answer);

    uint64_t m_LoadRefreshes = kDefaultLoadRefreshes;
    std::deque<int> m_Failures;
    std::vector<BannerView*> m_Banners;
    std::vector<InterstitialAd*> m_Interstitials;
};
} // namespace HostIAd

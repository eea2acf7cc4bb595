/*
 * Plays both the ad server and the user for the banners and interstitials that register here. A
 * request counts down one run loop pass at a time, then takes a queued failure or reports success.
 * Scenario lines enter through HandleScenarioLine, which changes the delay, queues a failure or
 * acts on the first registered ad in a fitting state. The lists hold plain pointers, so an ad must
 * leave its list before its memory goes.
 */
#include "Host/iAd/AdNetwork.h"

#include "Host/Scenario/ScenarioServices.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/iAd/BannerView.h"
#include "Host/iAd/InterstitialAd.h"

#include <algorithm>
#include <cstdlib>

namespace HostIAd
{
namespace
{
/// A whole number of the scenario line, or false.
bool ParseWhole(const std::string& word, long long& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 10);
    // The number must reach the end of the word: "12" passes, while "12x" stops at the x and is
    // refused.
    return end != nullptr && *end == '\0';
}
} // namespace

AdNetwork& AdNetwork::Shared()
{
    static AdNetwork network;
    return network;
}

void AdNetwork::RequestAd(std::weak_ptr<void> requester, std::function<void(const AdError* error)> answer)
{
    // Held by shared pointer so that each hop passes on the same callable instead of copying it
    // with all it captured.
    auto held = std::make_shared<std::function<void(const AdError*)>>(std::move(answer));
    Countdown(m_LoadRefreshes, std::move(requester), std::move(held));
}

void AdNetwork::Countdown(uint64_t remaining, std::weak_ptr<void> requester,
                          std::shared_ptr<std::function<void(const AdError*)>> answer)
{
    // One hop per pass of the main run loop: the answer comes `remaining`
    // refreshes after the request, never inside the requesting call.
    HostUIKit::RunLoop::Main().PerformAfterDelay(
        [this, remaining, requester, answer] {
            // Checked on every pass, because the answer may hold a raw pointer to the requester.
            // An expired one ends the countdown here and leaves any queued failure for another
            // request.
            if (requester.expired())
                return;
            // With a delay of 3, the passes see 3, 2 and 1, and the third one answers.
            if (remaining > 1)
            {
                Countdown(remaining - 1, requester, answer);
                return;
            }
            // Failures are taken when a request answers, not when it is made, so one queued during
            // the countdown still applies.
            if (m_Failures.empty())
            {
                (*answer)(nullptr);
                return;
            }
            // The error lives on this stack frame, so a receiver that needs it after the call must
            // copy it.
            const AdError error = MakeAdError(m_Failures.front());
            m_Failures.pop_front();
            (*answer)(&error);
        },
        0.0);
}

bool AdNetwork::ClickBanner(bool leavesApplication, std::string& error)
{
    // Banners stand in the order they were made, so with several tappable ones the oldest gets the
    // tap.
    const auto tappable = std::find_if(m_Banners.begin(), m_Banners.end(),
                                       [](const BannerView* banner) { return banner->IsTappable(); });
    if (tappable == m_Banners.end())
    {
        error = "no loaded banner on screen";
        return false;
    }
    // IsTappable has just held for this banner, so a false result here means the delegate said no.
    if (!(*tappable)->Tap(leavesApplication))
    {
        error = "the banner's delegate refused the tap";
        return false;
    }
    return true;
}

bool AdNetwork::Dismiss(std::string& error)
{
    // A running banner action is closed before any interstitial is looked at, and one call closes
    // just one of them.
    for (BannerView* banner : m_Banners)
        if (banner->IsBannerViewActionInProgress())
            return banner->FinishAction();
    for (InterstitialAd* interstitial : m_Interstitials)
        if (interstitial->IsPresented())
            return interstitial->Close();
    error = "no banner action or interstitial on screen";
    return false;
}

bool AdNetwork::UnloadInterstitial(std::string& error)
{
    // Two searches are needed: an ad on screen takes precedence even when another loaded one was
    // made earlier.
    const auto presented = std::find_if(m_Interstitials.begin(), m_Interstitials.end(),
                                        [](const InterstitialAd* ad) { return ad->IsPresented(); });
    if (presented != m_Interstitials.end())
        return (*presented)->Unload();
    for (InterstitialAd* interstitial : m_Interstitials)
        if (interstitial->IsLoaded())
            return interstitial->Unload();
    error = "no loaded interstitial";
    return false;
}

bool AdNetwork::HandleScenarioLine(const std::vector<std::string>& words, std::string& error)
{
    const std::string verb = words.empty() ? std::string() : words[0];
    long long number = 0;
    if (verb == "load-after" || verb == "fail-next")
    {
        // Zero is let through for both verbs. For load-after, SetLoadRefreshes turns it into 1;
        // for fail-next it is the code of the unknown error.
        if (words.size() != 2 || !ParseWhole(words[1], number) || number < 0)
        {
            error = verb + " wants one whole number not below 0";
            return false;
        }
        if (verb == "load-after")
            SetLoadRefreshes(static_cast<uint64_t>(number));
        else
            FailNext(static_cast<int>(number));
        return true;
    }
    if (verb == "banner-click")
    {
        const bool leaves = words.size() == 2 && words[1] == "leave";
        // The one argument accepted is "leave"; any other word is an error and no tap happens.
        if (words.size() > 2 || (words.size() == 2 && !leaves))
        {
            error = "banner-click wants nothing or 'leave'";
            return false;
        }
        return ClickBanner(leaves, error);
    }
    if ((verb == "dismiss" || verb == "unload") && words.size() == 1)
        return verb == "dismiss" ? Dismiss(error) : UnloadInterstitial(error);
    error = "unknown ads verb '" + verb + "' (load-after, fail-next, banner-click, dismiss, unload)";
    return false;
}

void AdNetwork::RegisterScenarioService()
{
    HostScenario::RegisterScenarioService("ads", [this](std::span<const std::string> words, std::string& error) {
        // The service hands over a span, while HandleScenarioLine takes a vector, so the words are
        // copied for the call.
        return HandleScenarioLine(std::vector<std::string>(words.begin(), words.end()), error);
    });
}

void AdNetwork::AddBanner(BannerView* banner)
{
    m_Banners.push_back(banner);
}

void AdNetwork::RemoveBanner(BannerView* banner)
{
    // std::remove moves the kept pointers forward in their order and erase cuts the tail. A
    // pointer that is not in the list changes nothing.
    m_Banners.erase(std::remove(m_Banners.begin(), m_Banners.end(), banner), m_Banners.end());
}

void AdNetwork::AddInterstitial(InterstitialAd* interstitial)
{
    m_Interstitials.push_back(interstitial);
}

void AdNetwork::RemoveInterstitial(InterstitialAd* interstitial)
{
    m_Interstitials.erase(std::remove(m_Interstitials.begin(), m_Interstitials.end(), interstitial),
                          m_Interstitials.end());
}

void AdNetwork::ResetForTests()
{
    // Affects requests made after this. Those already counting down keep their delay, but find no
    // queued failure when they answer.
    m_LoadRefreshes = kDefaultLoadRefreshes;
    m_Failures.clear();
}
} // namespace HostIAd

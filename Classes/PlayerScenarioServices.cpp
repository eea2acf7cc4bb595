/*
 * Gathers the registrations of the scenario services into one call, so that a program has a single
 * function to run before its scenario starts.
 */
#include "Classes/PlayerScenarioServices.h"

#include "Host/GameKit/GameCenterScenario.h"
#include "Host/Reelcast/ReelcastSDK.h"
#include "Host/UserNotifications/NotificationScenario.h"
#include "Host/iAd/AdNetwork.h"
#include "Libraries/SundryPlugin.h"
#include "Host/WebView/WebScenarioService.h"
#include "Runtime/platform/ios/app/AuthorizationScenario.h"

void RegisterPlayerScenarioServices()
{
    HostWebView::RegisterWebScenarioService();
    HostUserNotifications::RegisterNotificationScenarioService();
    HostGameKit::RegisterGameCenterScenarioService();
    // This service registers through its shared object, the others through free functions.
    HostIAd::AdNetwork::Shared().RegisterScenarioService();
    RegisterAuthorizationScenarioService();
    RegisterSundryScenarioService();
    HostReelcast::RegisterReelcastScenarioService();
}

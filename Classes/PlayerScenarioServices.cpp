#include "Classes/PlayerScenarioServices.h"

#include "Host/WebView/WebScenarioService.h"

void RegisterPlayerScenarioServices()
{
    HostWebView::RegisterWebScenarioService();
}

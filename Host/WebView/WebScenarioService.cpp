/*
 * Feeds scenario lines for the web service into the shared WebPages, where a later load of the
 * same URL finds its page or failure.
 */
#include "Host/WebView/WebScenarioService.h"

#include "Host/Scenario/ScenarioServices.h"
#include "Host/WebView/WebView.h"

namespace HostWebView
{
namespace
{
bool FireWebLine(std::span<const std::string> words, std::string& error)
{
    const std::string& verb = words[0];
    // The HTML or description must arrive as a single word: two or four words store nothing and
    // end in the error below.
    if ((verb == "page" || verb == "fail") && words.size() == 3)
    {
        if (verb == "page")
            WebPages::Shared().SetPage(words[1], words[2]);
        else
            WebPages::Shared().SetFailure(words[1], words[2]);
        return true;
    }
    error = "wants 'page URL HTML' or 'fail URL DESCRIPTION'";
    return false;
}
} // namespace

void RegisterWebScenarioService()
{
    HostScenario::RegisterScenarioService("web", &FireWebLine);
}
} // namespace HostWebView

/*
 * Keeps the process-wide table of service handlers and the single screenshot handler, and calls
 * them when a scenario event fires. A call without a matching handler returns false with an error.
 */
#include "Host/Scenario/ScenarioServices.h"

#include <map>

namespace HostScenario
{
namespace
{
// Main thread only, like the driver that fires them.
std::map<std::string, ScenarioServiceHandler>& Services()
{
    // Built on first use, so a registration made during static initialization elsewhere still
    // finds a constructed map.
    static std::map<std::string, ScenarioServiceHandler> services;
    return services;
}

ScenarioScreenshotHandler& ScreenshotHandler()
{
    static ScenarioScreenshotHandler handler;
    return handler;
}
} // namespace

void RegisterScenarioService(const std::string& name, ScenarioServiceHandler handler)
{
    if (handler)
        Services()[name] = std::move(handler);
    else
        Services().erase(name);
}

bool FireScenarioService(const std::string& name, std::span<const std::string> words, std::string& error)
{
    auto found = Services().find(name);
    if (found == Services().end())
    {
        error = "no service '" + name + "' takes scenario lines in this player";
        return false;
    }
    // A copy, so a handler may register or remove services while it runs.
    ScenarioServiceHandler handler = found->second;
    return handler(words, error);
}

void SetScenarioScreenshotHandler(ScenarioScreenshotHandler handler)
{
    ScreenshotHandler() = std::move(handler);
}

bool TakeScenarioScreenshot(const std::string& path, std::string& error)
{
    // Calling an empty std::function throws std::bad_function_call, so the unset handler is turned
    // into an ordinary error first.
    if (!ScreenshotHandler())
    {
        error = "this player takes no screenshots";
        return false;
    }
    return ScreenshotHandler()(path, error);
}
} // namespace HostScenario

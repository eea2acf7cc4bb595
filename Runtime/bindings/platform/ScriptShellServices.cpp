/*
 * Holds the one table of shell entry points, and the list of URLs kept while the shell has no
 * openURL.
 */
#include "Runtime/bindings/platform/ScriptShellServices.h"

#include "Runtime/core/utilities/LogReport.h"

namespace
{
std::vector<std::string>& RecordedURLs()
{
    static std::vector<std::string> urls;
    return urls;
}
} // namespace

ScriptShellServices& GetScriptShellServices()
{
    static ScriptShellServices services;
    return services;
}

void ShellOpenURL(const std::string& url)
{
    // The table is read anew for each call. URLs recorded before openURL is installed stay in the
    // list and are not replayed.
    const ScriptShellServices& services = GetScriptShellServices();
    if (services.openURL != nullptr)
    {
        services.openURL(url);
        return;
    }
    // A URL from a script is data: it is kept and logged, never run.
    RecordedURLs().push_back(url);
    LogString("OpenURL: kept, not opened: " + url);
}

const std::vector<std::string>& GetRecordedOpenURLs()
{
    return RecordedURLs();
}

void ClearRecordedOpenURLs()
{
    RecordedURLs().clear();
}

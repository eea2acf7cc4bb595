#include "Host/WebView/URLOpener.h"

#include "Host/URLConnection/URL.h"

namespace HostWebView
{
URLOpener& URLOpener::Shared()
{
    static URLOpener opener;
    return opener;
}

bool URLOpener::Open(const std::string& text)
{
    // An empty text makes no URL, as on the platform.
    if (text.empty() || !URL::FromString(text))
        return false;
    m_Opened.push_back(text);
    return true;
}
} // namespace HostWebView

#pragma once
// Opening a URL with the system, as the application's openURL: would: here
// nothing is handed to a browser or a shell; every request is recorded so
// the scenario and the tests can see it. A text that is no URL is a nil URL
// and opens nothing. Main thread only.

#include <string>
#include <vector>

namespace HostWebView
{
class URLOpener
{
public:
    static URLOpener& Shared();

    /// True when the text is a URL (it is recorded as opened).
    bool Open(const std::string& text);
    /// The URLs opened, in order.
    const std::vector<std::string>& GetOpenedURLs() const { return m_Opened; }
    void ResetForTests() { m_Opened.clear(); }

private:
    std::vector<std::string> m_Opened;
};
} // namespace HostWebView

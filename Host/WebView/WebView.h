#pragma once
// The web view stand-in: a view that "loads" pages without any network.
// Every request is recorded; on the next pass of the main run loop the
// delegate hears that loading started, then that it finished (a readable
// local file, or a page a test or the scenario registered for the URL) or
// failed (anything else, with the platform's offline description). HTML
// given directly is shown as it is. Main thread only.

#include "Host/UIKit/View.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HostWebView
{
class WebView;

class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual void WebViewDidStartLoad(WebView&) {}
    virtual void WebViewDidFinishLoad(WebView&) {}
    virtual void WebViewDidFailLoadWithError(WebView&, const std::string& localizedDescription)
    {
        (void)localizedDescription;
    }
};

/// Pages and failures the stand-in answers for URLs other than local files.
class WebPages
{
public:
    static WebPages& Shared();
    void SetPage(const std::string& url, const std::string& html) { m_Pages[url] = html; }
    void SetFailure(const std::string& url, const std::string& description) { m_Failures[url] = description; }
    void ResetForTests();

    /// True with the page, or false with the failure's description.
    bool Find(const std::string& url, std::string& htmlOrError) const;

private:
    std::map<std::string, std::string> m_Pages;
    std::map<std::string, std::string> m_Failures;
};

/// The description of a load that reaches no page.
inline constexpr const char* kOfflineDescription = "The Internet connection appears to be offline.";

class WebView : public HostUIKit::View
{
public:
    struct Load
    {
        /// The request's URL; empty for HTML given directly or a nil request.
        std::string url;
        std::string html;
    };

    explicit WebView(const HostUIKit::Rect& frame);
    ~WebView() override;

    WebViewDelegate* delegate = nullptr;
    bool scalesPageToFit = false;
    /// RGBA, white by default.
    float backgroundColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    /// A nil request (an empty text) loads nothing but is recorded.
    void LoadRequest(const std::string& url);
    void LoadHTMLString(const std::string& html, const std::string& baseURL);

    bool IsLoading() const { return m_Loading; }
    /// What the view shows now (empty before the first page).
    const std::string& GetDisplayedHTML() const { return m_Displayed; }
    const std::vector<Load>& GetLoads() const { return m_Loads; }

private:
    void FinishLoad(const std::string& url);

    bool m_Loading = false;
    std::string m_Displayed;
    std::vector<Load> m_Loads;
    /// Pending loads of a destroyed view, or of an earlier request, do nothing.
    uint64_t m_Generation = 0;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};
} // namespace HostWebView

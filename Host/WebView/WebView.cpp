/*
 * Answers page loads from registered pages and local files, by way of the main run loop.
 * LoadRequest queues a callback, FinishLoad tells the delegate and asks WebPages for the answer,
 * and LoadHTMLString changes the display directly. The steps share a generation number and a weak
 * pointer to m_Alive, by which a queued load gives up after a newer load or the view's
 * destruction.
 */
#include "Host/WebView/WebView.h"

#include "Host/AVFoundation/VideoFile.h"
#include "Host/UIKit/RunLoop.h"

#include <fstream>
#include <sstream>

namespace HostWebView
{
WebPages& WebPages::Shared()
{
    static WebPages pages;
    return pages;
}

void WebPages::ResetForTests()
{
    m_Pages.clear();
    m_Failures.clear();
}

bool WebPages::Find(const std::string& url, std::string& htmlOrError) const
{
    // A registered page wins over a failure registered for the same URL, and both win over a local
    // file.
    if (const auto page = m_Pages.find(url); page != m_Pages.end())
    {
        htmlOrError = page->second;
        return true;
    }
    if (const auto failure = m_Failures.find(url); failure != m_Failures.end())
    {
        htmlOrError = failure->second;
        return false;
    }
    const std::string path = HostAVFoundation::FilePathOfURL(url);
    if (!path.empty())
    {
        std::ifstream file(path, std::ios::binary);
        if (file)
        {
            std::ostringstream text;
            text << file.rdbuf();
            htmlOrError = text.str();
            return true;
        }
        htmlOrError = "The requested URL was not found on this server.";
        return false;
    }
    htmlOrError = kOfflineDescription;
    return false;
}

WebView::WebView(const HostUIKit::Rect& frame) : View(frame) {}

WebView::~WebView() = default;

void WebView::LoadRequest(const std::string& url)
{
    m_Loads.push_back({url, std::string()});
    ++m_Generation;
    if (url.empty())
        return;
    m_Loading = true;
    const uint64_t generation = m_Generation;
    std::weak_ptr<int> alive = m_Alive;
    HostUIKit::RunLoop::Main().PerformAfterDelay(
        [this, alive, generation, url] {
            if (!alive.expired() && generation == m_Generation)
                FinishLoad(url);
        },
        0.0);
}

void WebView::FinishLoad(const std::string& url)
{
    // Both copies must be taken before the delegate runs. Afterwards the view may be gone, so the
    // weak pointer is tested first and m_Generation is read only while the view still exists.
    std::weak_ptr<int> alive = m_Alive;
    const uint64_t generation = m_Generation;
    if (delegate != nullptr)
        delegate->WebViewDidStartLoad(*this);
    // The delegate may have destroyed the view or loaded something else.
    if (alive.expired() || generation != m_Generation)
        return;
    std::string htmlOrError;
    const bool found = WebPages::Shared().Find(url, htmlOrError);
    // Cleared before the callbacks, so a load the delegate starts from inside one stays marked as
    // loading. A failure leaves the displayed page as it was.
    m_Loading = false;
    if (found)
    {
        m_Displayed = htmlOrError;
        if (delegate != nullptr)
            delegate->WebViewDidFinishLoad(*this);
    }
    else if (delegate != nullptr)
        delegate->WebViewDidFailLoadWithError(*this, htmlOrError);
}

void WebView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    (void)baseURL;
    // Makes a queued load stale, so it can neither replace this HTML nor call the delegate.
    ++m_Generation;
    m_Loading = false;
    m_Loads.push_back({std::string(), html});
    m_Displayed = html;
}
} // namespace HostWebView

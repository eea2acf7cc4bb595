/*
 * Lays a web page and a close button over the key window and gives the player back its earlier
 * state afterwards. load() records the pause state and the status bar it finds, pauses a running
 * player and adds both views; a touch on the button leads to action(), which removes them and
 * restores what was recorded. A failed load arrives through the delegate call and puts an error
 * page into the same web view.
 */
#include "Runtime/platform/ios/media/WebViewController.h"

#include "Host/UIKit/Application.h"
#include "Host/UIKit/Window.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/player/loop/PlayerStartup.h"

namespace
{
// Reads the original text once and appends to a new string, so the ampersand of an inserted entity
// is not escaped again: "<" gives "&lt;", not "&amp;lt;".
std::string EscapeHTML(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        switch (c)
        {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}
} // namespace

std::string WebViewErrorPage(const std::string& localizedDescription)
{
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + EscapeHTML(localizedDescription) +
           "</font></center></html>";
}

WebViewController::WebViewController()
{
    m_webView = std::make_unique<HostWebView::WebView>(HostUIKit::Rect{{0.0f, 16.0f}, {320.0f, 432.0f}});
    m_webView->scalesPageToFit = true;
    m_webView->delegate = this;

    // The button starts where the web view ends: 16 + 432 = 448, and 448 + 32 = 480.
    m_closeButton = std::make_unique<HostWebView::Button>(HostWebView::kButtonTypeRoundedRect,
                                                          HostUIKit::Rect{{0.0f, 448.0f}, {320.0f, 32.0f}});
    m_closeButton->SetTitle("Close", 0);
    m_closeButton->AddTarget([this](HostWebView::Button&) { action(); }, HostWebView::kControlEventTouchUpInside);
}

WebViewController::~WebViewController()
{
    // The delegate is this object, so it is detached before the views are taken apart.
    m_webView->delegate = nullptr;
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
}

void WebViewController::load(const std::string& url)
{
    HostUIKit::Application& application = HostUIKit::Application::Shared();
    HostUIKit::Window* window = application.GetKeyWindow();
    if (window == nullptr)
    {
        ErrorString("The web page " + url + " cannot be shown: there is no key window");
        return;
    }
    LogString("Web view showing " + url);
    // Only the first load() records the state. A second one while the page shows would otherwise
    // store the page's own pause and visible status bar as the state to return to.
    if (!m_Showing)
    {
        m_StatusBarWasHidden = application.statusBarHidden;
        m_PausedThePlayer = GetPlayerPause() == kPlayerRunning;
        if (m_PausedThePlayer)
            SetPlayerPause(kPlayerPaused);
    }
    m_Showing = true;
    window->AddSubview(m_webView.get());
    window->AddSubview(m_closeButton.get());
    application.statusBarHidden = false;
    m_webView->LoadRequest(url);
}

void WebViewController::action()
{
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    if (!m_Showing)
        return;
    m_Showing = false;
    HostUIKit::Application::Shared().statusBarHidden = m_StatusBarWasHidden;
    // Only the page's own pause: a movie's or the application's stays.
    if (m_PausedThePlayer && GetPlayerPause() == kPlayerPaused)
        SetPlayerPause(kPlayerRunning);
    m_PausedThePlayer = false;
}

void WebViewController::WebViewDidFailLoadWithError(HostWebView::WebView& view, const std::string& localizedDescription)
{
    view.LoadHTMLString(WebViewErrorPage(localizedDescription), std::string());
}

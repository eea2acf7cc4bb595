#pragma once
// A minimal full-window web page over the game with a close button. The
// page pauses the player while it shows, when the player was running; the
// close button unpauses only a pause the page made and puts the status bar
// back as it was. A page that fails to load shows the error text (escaped
// for HTML) in red in the same web view. Every page asked for is reported
// in the log. Main thread only.

#include "Host/UIKit/ViewController.h"
#include "Host/WebView/Button.h"
#include "Host/WebView/WebView.h"

#include <memory>
#include <string>

class WebViewController : public HostUIKit::ViewController, public HostWebView::WebViewDelegate
{
public:
    /// Builds the web view (0, 16, 320 x 432) and the button (0, 448, 320 x 32).
    WebViewController();
    /// Takes both views out of their superview.
    ~WebViewController() override;

    /// Shows the page over the key window; nothing without a key window.
    void load(const std::string& url);
    /// The close button: both views go, the status bar and the pause state return.
    void action();

    void WebViewDidFailLoadWithError(HostWebView::WebView& view, const std::string& localizedDescription) override;

    HostWebView::WebView& webView() { return *m_webView; }
    HostWebView::Button& closeButton() { return *m_closeButton; }
    bool isShowing() const { return m_Showing; }

private:
    std::unique_ptr<HostWebView::WebView> m_webView;
    std::unique_ptr<HostWebView::Button> m_closeButton;
    bool m_Showing = false;
    bool m_PausedThePlayer = false;
    bool m_StatusBarWasHidden = true;
};

/// The red error page for a description; the text is escaped for HTML.
std::string WebViewErrorPage(const std::string& localizedDescription);

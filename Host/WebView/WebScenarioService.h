#pragma once
// Scenario lines for the web view stand-in, so a headless run decides what
// the pages it opens answer:
//   service web page URL HTML         the page shown for URL
//   service web fail URL DESCRIPTION  loading URL fails with that description
// The close button and links are tapped with ordinary touch lines.

namespace HostWebView
{
void RegisterWebScenarioService();
} // namespace HostWebView

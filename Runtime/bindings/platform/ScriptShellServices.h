#pragma once
// What the scripts' application and ad calls ask of the application shell:
// opening a URL and the iAd banner and interstitial objects. The shell fills
// the table at start. Until it does, the stand-ins answer: an opened URL is
// only recorded (never handed to a program or a command), and there are no
// ads (null handles, nothing loaded). Main thread only: a managed finalizer's
// destroy reaches the shell through the main thread's release queue.

#include <string>
#include <vector>

struct ScriptShellServices
{
    /// Asks the platform to open the URL.
    void (*openURL)(const std::string& url) = nullptr;

    // Banners and interstitials. A handle is the shell's value for one of
    // its objects, made by the creation and given to the script; the script
    // may hand back anything, so the shell looks every handle up in a
    // generation-checked table (HandleTable.h) and refuses a destroyed
    // or made-up one with an error instead of reaching through it.
    void* (*createBanner)(int type, int layout) = nullptr;
    void (*showBanner)(void* banner, bool show) = nullptr;
    /// Top edge as a fraction of the superview's height; centred horizontally.
    void (*moveBanner)(void* banner, float x, float y) = nullptr;
    void (*layoutBanner)(void* banner, int layout) = nullptr;
    bool (*bannerTypeAvailable)(int type) = nullptr;
    /// Top-left corner and size, as fractions of the superview's size.
    void (*bannerPosition)(void* banner, float& x, float& y) = nullptr;
    void (*bannerSize)(void* banner, float& width, float& height) = nullptr;
    bool (*bannerAdLoaded)(void* banner) = nullptr;
    bool (*bannerAdVisible)(void* banner) = nullptr;
    void (*destroyBanner)(void* banner) = nullptr;

    // Interstitials.
    bool (*interstitialAvailable)() = nullptr;
    void* (*createInterstitial)(bool autoReload) = nullptr;
    void (*showInterstitial)(void* interstitial) = nullptr;
    void (*reloadInterstitial)(void* interstitial) = nullptr;
    bool (*interstitialAdLoaded)(void* interstitial) = nullptr;
    void (*destroyInterstitial)(void* interstitial) = nullptr;
};

ScriptShellServices& GetScriptShellServices();

/// The shell's openURL, or the stand-in's record of the URL.
void ShellOpenURL(const std::string& url);
/// The URLs the stand-in recorded, oldest first.
const std::vector<std::string>& GetRecordedOpenURLs();
void ClearRecordedOpenURLs();

#pragma once
// The C functions behind the scripts' ad classes, over the shell's banners
// and interstitials. Scripts hold handles, not the objects: every function
// looks its handle up and answers a destroyed or made-up one with an error
// and a neutral result. Main thread only.

bool BannerTypeSupported(int type);
/// A banner over the game view; null when there is no game view.
void* NewBanner(int type, int layout);
void FreeBanner(void* banner);
void SetBannerShown(void* banner, bool shown);
/// Only y is used: the top edge at y times the parent's height, centred.
void MoveBannerTo(void* banner, float x, float y);
/// The top-left corner and the size as fractions of the parent; 0 without a parent.
void GetBannerPosition(void* banner, float& x, float& y);
void GetBannerSize(void* banner, float& width, float& height);
void SetBannerLayout(void* banner, int layout);
bool IsBannerLoaded(void* banner);
bool IsBannerShown(void* banner);

bool InterstitialSupported();
/// Null, with "ADInterstitialAd is not available." printed, where unsupported.
void* NewInterstitial(bool autoReload);
void FreeInterstitial(void* interstitial);
void PresentInterstitial(void* interstitial);
void ReloadInterstitial(void* interstitial);
bool IsInterstitialLoaded(void* interstitial);

/// The live banners and interstitials (tests and diagnostics).
int GetLiveBannerCount();
int GetLiveInterstitialCount();

/// Fills the ad entries of the scripts' shell services with these, puts the
/// application-event dispatch into the platform-events step and registers
/// the ad stand-in's scenario service "ads". Once, at start.
void InstallAdShellServices();

#pragma once
// The managed side of the shell's application events: each event is one
// parameterless static method of the engine module, looked up once when the
// scripting manager was set up. Main thread, from the player loop.

enum ManagedApplicationEvent
{
    kManagedDisplaysUpdated = 1,
    kManagedBannerWasClicked = 2,
    kManagedBannerWasLoaded = 3,
    kManagedInterstitialWasLoaded = 4,
};

/// Calls the event's managed method ("FireDisplaysUpdated" of Display,
/// "FireBannerWasClicked" and "FireBannerWasLoaded" of ADBannerView,
/// "FireInterstitialWasLoaded" of ADInterstitialAd). Nothing without a
/// scripting manager or without the method; a script's exception is logged.
void InvokeManagedApplicationEvent(ManagedApplicationEvent event);

using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A full-screen platform ad shown on demand; only on tablets. Check
    /// loaded before Show: an ad that is not loaded is not shown.
    public sealed class ADInterstitialAd
    {
        public delegate void InterstitialWasLoadedHandler();

        public static event InterstitialWasLoadedHandler onInterstitialWasLoaded;

        IntPtr interstitialView;

        public ADInterstitialAd(bool autoReload)
        {
            interstitialView = Native_CreateInterstitial(autoReload);
        }

        public ADInterstitialAd() : this(false)
        {
        }

        ~ADInterstitialAd()
        {
            Native_DestroyInterstitial(interstitialView);
        }

        public static bool isAvailable
        {
            get { return Native_InterstitialAvailable(); }
        }

        public bool loaded
        {
            get { return Native_InterstitialAdLoaded(interstitialView); }
        }

        public void Show()
        {
            Native_ShowInterstitial(interstitialView);
        }

        public void ReloadAd()
        {
            Native_ReloadInterstitial(interstitialView);
        }

        static void FireInterstitialWasLoaded()
        {
            if (onInterstitialWasLoaded != null)
                onInterstitialWasLoaded();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr Native_CreateInterstitial(bool autoReload);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_ShowInterstitial(IntPtr view);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_ReloadInterstitial(IntPtr view);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_InterstitialAdLoaded(IntPtr view);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_InterstitialAvailable();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_DestroyInterstitial(IntPtr view);
    }
}

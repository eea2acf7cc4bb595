using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using VeltoEngine;

namespace VeltoTests
{
    /// The device bindings as scripts use them; every answer is one text.
    public static class KeyboardProbe
    {
        static TouchScreenKeyboard s_First;
        static iPhoneKeyboard s_Second;

        static string State(TouchScreenKeyboard k)
        {
            return k.active + "," + k.done + "," + k.wasCanceled + ",'" + k.text + "'";
        }

        public static string Open(string text, bool multiline)
        {
            s_First = TouchScreenKeyboard.Open(text, TouchScreenKeyboardType.EmailAddress, false, multiline, false, false, "name");
            return State(s_First);
        }

        public static string Now() { return State(s_First); }
        public static void Write(string text) { s_First.text = text; }
        public static void SetActive(bool active) { s_First.active = active; }

        /// Reads the text twice, collects, and reads it again: whether the
        /// reads gave one string object, and the managed bytes the first two
        /// reads after a warm-up took.
        public static string SameTextTwice()
        {
            string first = s_First.text;
            long before = GC.GetAllocatedBytesForCurrentThread();
            string second = s_First.text;
            long spent = GC.GetAllocatedBytesForCurrentThread() - before;
            GC.Collect();
            string third = s_First.text;
            return ReferenceEquals(first, second) + "," + spent + "," + third;
        }

        /// A second, older keyboard takes over the one keyboard on screen.
        public static string OpenSecond(string text)
        {
            s_Second = iPhoneKeyboard.Open(text);
            return s_Second.active + "," + s_Second.text + "|" + State(s_First);
        }

        public static string DestroyFirst()
        {
            s_First.Destroy();
            s_First.text = "ignored";
            s_First.active = true;
            return State(s_First) + "|" + TouchScreenKeyboard.visible + "," + iPhoneKeyboard.visible;
        }

        public static void Drop()
        {
            if (s_First != null)
                s_First.Destroy();
            if (s_Second != null)
                s_Second.Destroy();
            s_First = null;
            s_Second = null;
        }

        public static string HideInput(bool hide)
        {
            TouchScreenKeyboard.hideInput = hide;
            return TouchScreenKeyboard.hideInput + "," + iPhoneKeyboard.hideInput;
        }

        public static string Area()
        {
            Rect area = TouchScreenKeyboard.area;
            return area.x + "," + (area.height > 0f) + "," + (iPhoneKeyboard.area.height == area.height);
        }

        /// A handle the script made up: refused, read as no record.
        public static string MadeUpHandle()
        {
            TouchScreenKeyboard k = TouchScreenKeyboard.Open("x");
            FieldInfo field = typeof(TouchScreenKeyboard).GetField("keyboardHandle", BindingFlags.NonPublic | BindingFlags.Instance);
            object kept = field.GetValue(k);
            field.SetValue(k, new IntPtr(0x1234));
            string seen = k.active + "," + k.done + ",'" + k.text + "'";
            field.SetValue(k, kept);
            k.Destroy();
            return seen;
        }
    }

    public static class AdProbe
    {
        static ADBannerView s_Banner;
        static ADInterstitialAd s_Interstitial;
        static int s_Clicked, s_BannerLoaded, s_InterstitialLoaded;

        public static void Listen()
        {
            s_Clicked = s_BannerLoaded = s_InterstitialLoaded = 0;
            ADBannerView.onBannerWasClicked += () => ++s_Clicked;
            ADBannerView.onBannerWasLoaded += () => ++s_BannerLoaded;
            ADInterstitialAd.onInterstitialWasLoaded += () => ++s_InterstitialLoaded;
        }

        public static string Events() { return s_Clicked + "," + s_BannerLoaded + "," + s_InterstitialLoaded; }

        public static string CreateBanner(int type, int layout)
        {
            s_Banner = new ADBannerView((BannerType)type, (BannerLayout)layout);
            return s_Banner.loaded + "," + s_Banner.visible + "," + (int)s_Banner.layout;
        }

        public static void ShowBanner(bool show) { s_Banner.visible = show; }
        public static void LayoutBanner(int layout) { s_Banner.layout = (BannerLayout)layout; }

        public static string Banner()
        {
            Vector2 p = s_Banner.position;
            Vector2 s = s_Banner.size;
            return s_Banner.loaded + "," + s_Banner.visible + "," + p.x + "," + p.y + "," + s.x + "," + s.y + "," + (int)s_Banner.layout;
        }

        public static void MoveBanner(float x, float y) { s_Banner.position = new Vector2(x, y); }

        public static string CreateInterstitial(bool autoReload)
        {
            s_Interstitial = new ADInterstitialAd(autoReload);
            return ADInterstitialAd.isAvailable + "," + s_Interstitial.loaded;
        }

        public static bool InterstitialLoaded() { return s_Interstitial.loaded; }
        public static void ShowInterstitial() { s_Interstitial.Show(); }
        public static void ReloadInterstitial() { s_Interstitial.ReloadAd(); }
        public static string Available() { return ADBannerView.IsAvailable(BannerType.Banner) + "," + ADBannerView.IsAvailable(BannerType.MediumRect) + "," + ADBannerView.IsAvailable((BannerType)2); }

        static object Call(string method, params object[] arguments)
        {
            return typeof(ADBannerView).GetMethod(method, BindingFlags.NonPublic | BindingFlags.Static).Invoke(null, arguments);
        }

        /// A destroyed banner's handle and a made-up one reach nothing.
        public static string StaleAndMadeUpHandles()
        {
            ADBannerView banner = new ADBannerView(BannerType.Banner, BannerLayout.Top);
            FieldInfo field = typeof(ADBannerView).GetField("_bannerView", BindingFlags.NonPublic | BindingFlags.Instance);
            IntPtr handle = (IntPtr)field.GetValue(banner);
            Call("Native_DestroyBanner", handle);
            string stale = Call("Native_BannerAdLoaded", handle) + "," + Call("Native_BannerAdVisible", handle);
            Call("Native_ShowBanner", handle, true);
            field.SetValue(banner, new IntPtr(0x7f00deadbeef));
            string madeUp = banner.loaded + "," + banner.visible + "," + banner.position.y;
            banner.visible = true;
            field.SetValue(banner, IntPtr.Zero);
            return stale + "|" + madeUp;
        }

        public static void Drop()
        {
            s_Banner = null;
            s_Interstitial = null;
        }
    }

    public static class DeviceProbe
    {
        public static bool Movie(string path, float r, float g, float b, float a, int control, int scaling)
        {
            return Handheld.PlayFullScreenMovie(path, new Color(r, g, b, a), (FullScreenMovieControlMode)control,
                                                (FullScreenMovieScalingMode)scaling);
        }

        public static bool MovieDefaults(string path) { return Handheld.PlayFullScreenMovie(path); }

        public static void OldMovies()
        {
            iPhoneUtils.PlayMovie("old.mp4", new Color(2f, 0.5f, -1f, 1f));
            iPhoneUtils.PlayMovieURL("http://127.0.0.1/clip.mp4", Color.black, iPhoneMovieControlMode.CancelOnTouch);
        }

        public static string Settings()
        {
            return iPhoneSettings.name + "|" + iPhoneSettings.model + "|" + iPhoneSettings.systemName + "|" +
                iPhoneSettings.systemVersion + "|" + (int)iPhoneSettings.generation + "|" + (int)iPhone.generation + "|" +
                iPhoneSettings.uniqueIdentifier + "|" + iPhone.vendorIdentifier + "|" + iPhone.advertisingIdentifier + "|" +
                iPhone.advertisingTrackingEnabled;
        }

        public static string Darken(bool canDarken)
        {
            iPhoneSettings.screenCanDarken = canDarken;
            return iPhoneSettings.screenCanDarken.ToString();
        }

        public static string Orientation()
        {
            iPhoneSettings.verticalOrientation = false;
            iPhoneSettings.verticalOrientation = true;
            return (int)iPhoneSettings.screenOrientation + "," + iPhoneSettings.verticalOrientation;
        }

        public static string Location()
        {
            LocationInfo info = iPhoneInput.lastLocation;
            return (int)iPhoneSettings.locationServiceStatus + "," + info.latitude + "," + info.timestamp;
        }

        public static string Indicator(int style)
        {
            Handheld.SetActivityIndicatorStyle((ActivityIndicatorStyle)style);
            Handheld.use32BitDisplayBuffer = false;
            return Handheld.GetActivityIndicatorStyle() + "," + Handheld.use32BitDisplayBuffer;
        }

        static string Catch(Func<object> read)
        {
            try { return read().ToString(); }
            catch (VeltoException e) { return "VeltoException:" + e.Message; }
        }

        public static string Touches()
        {
            return iPhoneInput.touchCount + "," + iPhoneInput.touches.Length + "," + Catch(() => iPhoneInput.GetTouch(-1)) + "," +
                Catch(() => iPhoneInput.GetTouch(0)) + "," + Catch(() => iPhoneInput.GetAccelerationEvent(0)) + "," +
                iPhoneInput.accelerationEvents.Length;
        }
    }

    /// The platform object wrappers over handles the test makes.
    public static class PlatformObjectProbe
    {
        static iPhone.NSError s_Error;
        static iPhone.NSNotification s_Notification;

        /// Wraps both and reads every field; a zero handle gives no wrapper.
        [MethodImpl(MethodImplOptions.NoInlining)]
        public static string Wrap(IntPtr error, IntPtr notification)
        {
            s_Error = iPhone.NSError.FromHandle(error);
            s_Notification = iPhone.NSNotification.FromHandle(notification);
            return s_Error.code + "|" + s_Error.localizedDescription + "|" + (s_Error.localizedFailureReason ?? "null") +
                "|" + s_Notification.name + "|" + (iPhone.NSError.FromHandle(IntPtr.Zero) == null) + "," +
                (iPhone.NSNotification.FromHandle(IntPtr.Zero) == null);
        }

        public static void Drop()
        {
            s_Error = null;
            s_Notification = null;
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        /// The entry names of the engine module's native imports of "__Internal", one a line.
        public static string InternalImports()
        {
            List<string> names = new List<string>();
            const BindingFlags all = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static |
                                     BindingFlags.Instance | BindingFlags.DeclaredOnly;
            foreach (Type type in typeof(iPhone).Assembly.GetTypes())
                foreach (MethodInfo method in type.GetMethods(all))
                    foreach (DllImportAttribute import in method.GetCustomAttributes(typeof(DllImportAttribute), false))
                        if (import.Value == "__Internal")
                            names.Add(import.EntryPoint ?? method.Name);
            names.Sort(StringComparer.Ordinal);
            return string.Join("\n", names.ToArray());
        }
    }
}

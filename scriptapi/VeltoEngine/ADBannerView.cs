using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The platform's ad types.
    public enum BannerType
    {
        Banner = 0,
        MediumRect = 1,
    }

    /// Bits 0-1: top, bottom, centre or manual; bits 2-3: left, right, centre
    /// or manual. A standard banner honours only top or bottom.
    public enum BannerLayout
    {
        Top = 0,
        Bottom = 1,
        TopLeft = 0,
        TopRight = 4,
        TopCenter = 8,
        BottomLeft = 1,
        BottomRight = 5,
        BottomCenter = 9,
        CenterLeft = 2,
        CenterRight = 6,
        Center = 10,
        Manual = -1,
    }

    /// A platform ad banner over the game's view. The engine raises the events
    /// once per frame, before the fixed updates, never inside the platform's callback.
    public sealed class ADBannerView
    {
        public delegate void BannerWasClickedHandler();
        public delegate void BannerWasLoadedHandler();

        public static event BannerWasClickedHandler onBannerWasClicked;
        public static event BannerWasLoadedHandler onBannerWasLoaded;

        BannerLayout _layout;
        IntPtr _bannerView;

        public ADBannerView(BannerType type, BannerLayout layout)
        {
            _layout = layout;
            _bannerView = Native_CreateBanner((int)type, (int)layout);
        }

        ~ADBannerView()
        {
            Native_DestroyBanner(_bannerView);
        }

        public static bool IsAvailable(BannerType type)
        {
            return Native_BannerTypeAvailable((int)type);
        }

        public bool loaded
        {
            get { return Native_BannerAdLoaded(_bannerView); }
        }

        public bool visible
        {
            get { return Native_BannerAdVisible(_bannerView); }
            set { Native_ShowBanner(_bannerView, value); }
        }

        /// The layout last asked for; moving the banner does not change it.
        public BannerLayout layout
        {
            get { return _layout; }
            set
            {
                _layout = value;
                Native_LayoutBanner(_bannerView, (int)value);
            }
        }

        /// The top-left corner in screen pixels. Only the height takes effect
        /// when set: the banner stays centred horizontally.
        public Vector2 position
        {
            get
            {
                Vector2 fraction;
                Native_BannerPosition(_bannerView, out fraction);
                return ToPixels(fraction);
            }
            set
            {
                Vector2 size = ScreenSize();
                Vector2 fraction = new Vector2(size.x > 0f ? value.x / size.x : 0f, size.y > 0f ? value.y / size.y : 0f);
                Native_MoveBanner(_bannerView, fraction);
            }
        }

        public Vector2 size
        {
            get
            {
                Vector2 fraction;
                Native_BannerSize(_bannerView, out fraction);
                return ToPixels(fraction);
            }
        }

        static Vector2 ScreenSize()
        {
            Display screen = Display.main;
            return screen != null ? new Vector2(screen.renderingWidth, screen.renderingHeight) : new Vector2(0f, 0f);
        }

        static Vector2 ToPixels(Vector2 fraction)
        {
            Vector2 screen = ScreenSize();
            return new Vector2(fraction.x * screen.x, fraction.y * screen.y);
        }

        static void FireBannerWasClicked()
        {
            if (onBannerWasClicked != null)
                onBannerWasClicked();
        }

        static void FireBannerWasLoaded()
        {
            if (onBannerWasLoaded != null)
                onBannerWasLoaded();
        }

        static void Native_MoveBanner(IntPtr view, Vector2 position)
        {
            INTERNAL_CALL_Native_MoveBanner(view, ref position);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr Native_CreateBanner(int type, int layout);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_ShowBanner(IntPtr view, bool show);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Native_MoveBanner(IntPtr view, ref Vector2 position);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_LayoutBanner(IntPtr view, int layout);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_BannerTypeAvailable(int type);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_BannerPosition(IntPtr view, out Vector2 position);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_BannerSize(IntPtr view, out Vector2 size);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_BannerAdLoaded(IntPtr view);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool Native_BannerAdVisible(IntPtr view);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Native_DestroyBanner(IntPtr view);
    }
}

/*
 * Lets scripts create, control and destroy ad banners and interstitials through opaque handles.
 * Creating an object puts it into one of two handle tables, which gives back the handle; later
 * calls resolve that handle to the object and forward to it, and freeing removes the entry before
 * deleting the object. Positions and sizes cross this border as fractions of the parent view.
 * InstallAdShellServices connects all of it to the scripts' service table.
 */
#include "Classes/Velto/AdFunctions.h"

#include "Classes/ShellVersionFlags.h"
#include "Classes/UI/ShellMainView.h"
#include "Classes/Velto/ApplicationEvents.h"
#include "Classes/Velto/VeltoADBanner.h"
#include "Classes/Velto/VeltoInterstitialAd.h"
#include "Classes/VeltoAppController.h"
#include "Host/UIKit/Device.h"
#include "Host/iAd/AdNetwork.h"
#include "Runtime/core/utilities/HandleTable.h"
#include "Runtime/bindings/platform/ScriptShellServices.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
// The table is built on first use, so it does not depend on the start-up order of other globals.
// Only NewBanner adds to it, which is what makes the casts to VeltoADBanner valid; never add
// another type here.
HandleTable& Banners()
{
    static HandleTable table;
    return table;
}

// The same rule holds here: only NewInterstitial adds entries, and all of them are
// VeltoInterstitialAd objects.
HandleTable& Interstitials()
{
    static HandleTable table;
    return table;
}

// Every banner call that takes a handle relies on this lookup. The call name only goes into the
// error text, and callers must be ready for null.
VeltoADBanner* LiveBanner(void* handle, const char* call)
{
    auto* banner = static_cast<VeltoADBanner*>(Banners().Resolve(handle));
    if (banner == nullptr)
        ErrorString(FormatString("ADBannerView.%s: the banner handle %p is not a live banner (destroyed or never made)",
                                 call, handle));
    return banner;
}

/// Null, silently, for the null handle of an unsupported interstitial.
VeltoInterstitialAd* LiveInterstitial(void* handle, const char* call)
{
    if (handle == nullptr)
        return nullptr;
    auto* interstitial = static_cast<VeltoInterstitialAd*>(Interstitials().Resolve(handle));
    if (interstitial == nullptr)
        ErrorString(FormatString("ADInterstitialAd.%s: the interstitial handle %p is not a live interstitial "
                                 "(destroyed or never made)",
                                 call, handle));
    return interstitial;
}

/// The parent's size, or false when the banner has no parent of any size.
bool ParentSize(const VeltoADBanner& banner, float& width, float& height)
{
    const HostUIKit::View* parent = banner.view()->GetSuperview();
    // Both outputs are written even when the result is false, so MoveBannerTo may ignore the
    // result and work with zeros.
    width = parent != nullptr ? parent->GetBounds().size.width : 0.0f;
    height = parent != nullptr ? parent->GetBounds().size.height : 0.0f;
    // Both sides must be above zero because callers divide by them.
    return width > 0.0f && height > 0.0f;
}
} // namespace

bool BannerTypeSupported(int type)
{
    // Type 0 is available everywhere, type 1 only from iOS 6.0 on, and any other number is
    // unsupported.
    return type == 0 || (type == 1 && iOS60OrNewer);
}

void* NewBanner(int type, int layout)
{
    HostUIKit::View* parent = ShellMainView();
    if (parent == nullptr)
    {
        ErrorString("ADBannerView: there is no game view to show a banner in");
        return nullptr;
    }
    // The constructor takes layout before type, the reverse of this function's parameters. Both
    // are ints, so the compiler would not notice a swap. The object lives until FreeBanner deletes
    // it.
    return Banners().Add(new VeltoADBanner(parent, layout, type));
}

void FreeBanner(void* banner)
{
    // The entry leaves the table before the object dies, so the handle no longer resolves while
    // the destructor runs. A second free finds no entry and goes to LiveBanner, called only for
    // its error message.
    if (auto* object = static_cast<VeltoADBanner*>(Banners().Remove(banner)))
        delete object;
    else
        LiveBanner(banner, "Destroy");
}

void SetBannerShown(void* banner, bool shown)
{
    if (VeltoADBanner* object = LiveBanner(banner, "visible"))
        object->showBanner(shown);
}

void MoveBannerTo(void* banner, float, float y)
{
    VeltoADBanner* object = LiveBanner(banner, "position");
    if (object == nullptr)
        return;
    float width = 0.0f;
    float height = 0.0f;
    ParentSize(*object, width, height);
    const float bannerHeight = object->view()->GetBounds().size.height;
    // The banner is placed by its centre, so half its height is added to the wanted top edge. With
    // a 320 x 480 parent, a banner 50 high and y = 0.5, the centre is (160, 25 + 240 = 265) and
    // the top edge is at 240. The position is handed over before the manual layout is selected.
    object->positionForUserLayout(HostUIKit::Point{width / 2.0f, bannerHeight / 2.0f + y * height});
    object->layoutBanner(kBannerLayoutManual);
    // Lays the parent out at once rather than waiting for its next layout pass; a banner without a
    // parent skips this.
    if (HostUIKit::View* parent = object->view()->GetSuperview())
        parent->LayoutSubviews();
}

void GetBannerPosition(void* banner, float& x, float& y)
{
    // Zeroed first, so a dead handle or a missing parent gives 0, 0 on the early return.
    x = 0.0f;
    y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    VeltoADBanner* object = LiveBanner(banner, "position");
    if (object == nullptr || !ParentSize(*object, width, height))
        return;
    const HostUIKit::Rect frame = object->view()->GetFrame();
    x = frame.origin.x / width;
    // The reverse of MoveBannerTo: a top edge at 240 in a parent 480 high gives 0.5 again.
    y = frame.origin.y / height;
}

void GetBannerSize(void* banner, float& width, float& height)
{
    width = 0.0f;
    height = 0.0f;
    // The parent's size needs its own variables, since width and height are the caller's outputs
    // and must stay 0 on the early return.
    float parentWidth = 0.0f;
    float parentHeight = 0.0f;
    VeltoADBanner* object = LiveBanner(banner, "size");
    if (object == nullptr || !ParentSize(*object, parentWidth, parentHeight))
        return;
    const HostUIKit::Size size = object->view()->GetBounds().size;
    // A banner of 320 x 50 in a parent of 320 x 480 gives a width of 1 and a height of about
    // 0.104.
    width = size.width / parentWidth;
    height = size.height / parentHeight;
}

void SetBannerLayout(void* banner, int layout)
{
    if (VeltoADBanner* object = LiveBanner(banner, "layout"))
        object->layoutBanner(layout);
}

bool IsBannerLoaded(void* banner)
{
    const VeltoADBanner* object = LiveBanner(banner, "loaded");
    // A dead handle counts as not loaded, after LiveBanner has reported it.
    return object != nullptr && object->view()->IsBannerLoaded();
}

bool IsBannerShown(void* banner)
{
    const VeltoADBanner* object = LiveBanner(banner, "visible");
    return object != nullptr && object->adVisible();
}

bool InterstitialSupported()
{
    // Interstitials need both a pad and iOS 4.3 or newer.
    return iOS43OrNewer && HostUIKit::Device::Current().IsPad();
}

void* NewInterstitial(bool autoReload)
{
    // Being unsupported is an expected outcome, so it is printed to the console and not raised as
    // an error. The null returned here is accepted silently by the other interstitial functions.
    if (!InterstitialSupported())
    {
        PrintConsole("ADInterstitialAd is not available.\n");
        return nullptr;
    }
    VeltoAppController* app = GetAppController();
    // Without an app controller the interstitial is still created, with a null root view
    // controller.
    return Interstitials().Add(new VeltoInterstitialAd(app != nullptr ? app->rootViewController() : nullptr, autoReload));
}

void FreeInterstitial(void* interstitial)
{
    // Null is what NewInterstitial returns where unsupported, so freeing it is no error. A handle
    // that was already freed gets past this check and is reported below.
    if (interstitial == nullptr)
        return;
    if (auto* object = static_cast<VeltoInterstitialAd*>(Interstitials().Remove(interstitial)))
        delete object;
    else
        LiveInterstitial(interstitial, "Destroy");
}

void PresentInterstitial(void* interstitial)
{
    if (VeltoInterstitialAd* object = LiveInterstitial(interstitial, "Show"))
        object->show();
}

void ReloadInterstitial(void* interstitial)
{
    if (VeltoInterstitialAd* object = LiveInterstitial(interstitial, "ReloadAd"))
        object->reloadAD();
}

bool IsInterstitialLoaded(void* interstitial)
{
    const VeltoInterstitialAd* object = LiveInterstitial(interstitial, "loaded");
    return object != nullptr && object->isLoaded();
}

int GetLiveBannerCount()
{
    return static_cast<int>(Banners().GetLiveCount());
}

int GetLiveInterstitialCount()
{
    return static_cast<int>(Interstitials().GetLiveCount());
}

void InstallAdShellServices()
{
    ScriptShellServices& services = GetScriptShellServices();
    services.bannerTypeAvailable = &BannerTypeSupported;
    services.createBanner = &NewBanner;
    services.destroyBanner = &FreeBanner;
    services.showBanner = &SetBannerShown;
    services.moveBanner = &MoveBannerTo;
    services.bannerPosition = &GetBannerPosition;
    services.bannerSize = &GetBannerSize;
    services.layoutBanner = &SetBannerLayout;
    services.bannerAdLoaded = &IsBannerLoaded;
    services.bannerAdVisible = &IsBannerShown;
    services.interstitialAvailable = &InterstitialSupported;
    services.createInterstitial = &NewInterstitial;
    services.destroyInterstitial = &FreeInterstitial;
    services.showInterstitial = &PresentInterstitial;
    services.reloadInterstitial = &ReloadInterstitial;
    services.interstitialAdLoaded = &IsInterstitialLoaded;
    // Banner and interstitial events reach scripts through this per-frame dispatch. It guards
    // itself against being chained twice, and the assignments above only store the same pointers
    // again on a repeated call.
    InstallApplicationEventDispatch();
}

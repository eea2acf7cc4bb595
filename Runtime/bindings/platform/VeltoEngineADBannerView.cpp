/*
 * Bridges the scripts' banner calls to the shell's function table. Each call looks up its own
 * entry and, where that is missing, answers with null, false, a zero vector or nothing done, so
 * scripts can run before the shell has filled the table. The banner pointer is passed on and never
 * dereferenced here. Calls reach the shell directly on the calling thread, except the destroy,
 * which is queued for the main thread.
 */
#include "Runtime/bindings/platform/VeltoEngineAds.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/bindings/platform/ScriptShellServices.h"
#include "Runtime/core/math/Vector2f.h"

namespace
{
// Asked for at each call and not cached, so entries the shell installs later take effect at once.
const ScriptShellServices& BannerShell()
{
    return GetScriptShellServices();
}

// Every call but the creation ignores a null handle: a banner the stand-in
// never made has nothing to show, move or release.

void* ADBannerView_Native_CreateBanner(int type, int layout)
{
    return BannerShell().createBanner != nullptr ? BannerShell().createBanner(type, layout) : nullptr;
}

void ADBannerView_Native_ShowBanner(void* banner, MonoBoolean show)
{
    if (banner != nullptr && BannerShell().showBanner != nullptr)
        BannerShell().showBanner(banner, show != 0);
}

void ADBannerView_INTERNAL_CALL_Native_MoveBanner(void* banner, const Vector2f* position)
{
    if (banner != nullptr && position != nullptr && BannerShell().moveBanner != nullptr)
        BannerShell().moveBanner(banner, position->x, position->y);
}

void ADBannerView_Native_LayoutBanner(void* banner, int layout)
{
    if (banner != nullptr && BannerShell().layoutBanner != nullptr)
        BannerShell().layoutBanner(banner, layout);
}

MonoBoolean ADBannerView_Native_BannerTypeAvailable(int type)
{
    return BannerShell().bannerTypeAvailable != nullptr && BannerShell().bannerTypeAvailable(type);
}

// The result is zeroed first, so a null banner or a missing entry yields (0, 0). The shell then
// writes through references straight into position, which must not be null.
void ADBannerView_Native_BannerPosition(void* banner, Vector2f* position)
{
    *position = Vector2f(0.0f, 0.0f);
    if (banner != nullptr && BannerShell().bannerPosition != nullptr)
        BannerShell().bannerPosition(banner, position->x, position->y);
}

void ADBannerView_Native_BannerSize(void* banner, Vector2f* size)
{
    *size = Vector2f(0.0f, 0.0f);
    if (banner != nullptr && BannerShell().bannerSize != nullptr)
        BannerShell().bannerSize(banner, size->x, size->y);
}

MonoBoolean ADBannerView_Native_BannerAdLoaded(void* banner)
{
    return banner != nullptr && BannerShell().bannerAdLoaded != nullptr && BannerShell().bannerAdLoaded(banner);
}

MonoBoolean ADBannerView_Native_BannerAdVisible(void* banner)
{
    return banner != nullptr && BannerShell().bannerAdVisible != nullptr && BannerShell().bannerAdVisible(banner);
}

// Runs later, from the release queue, so the entry is looked up at that moment and not when the
// finalizer queued the banner.
void DestroyBannerOnMainThread(void* banner)
{
    if (BannerShell().destroyBanner != nullptr)
        BannerShell().destroyBanner(banner);
}

// The managed finalizer calls this on the runtime's finalizer thread; the
// shell's banner belongs to the main thread.
void ADBannerView_Native_DestroyBanner(void* banner)
{
    QueueReleaseOnMainThread(&DestroyBannerOnMainThread, banner);
}
} // namespace

void RegisterADBannerViewInternalCalls(InternalCallRegistrar registrar)
{
// One token builds both names: Native_ShowBanner registers
// VeltoEngine.ADBannerView::Native_ShowBanner with the function ADBannerView_Native_ShowBanner.
// Renaming a function here therefore also changes the managed name it answers to.
#define VELTO_BANNER_CALL(member) \
    registrar("VeltoEngine.ADBannerView::" #member, ToInternalCallFunction(&ADBannerView_##member))
    VELTO_BANNER_CALL(Native_CreateBanner);
    VELTO_BANNER_CALL(Native_ShowBanner);
    VELTO_BANNER_CALL(INTERNAL_CALL_Native_MoveBanner);
    VELTO_BANNER_CALL(Native_LayoutBanner);
    VELTO_BANNER_CALL(Native_BannerTypeAvailable);
    VELTO_BANNER_CALL(Native_BannerPosition);
    VELTO_BANNER_CALL(Native_BannerSize);
    VELTO_BANNER_CALL(Native_BannerAdLoaded);
    VELTO_BANNER_CALL(Native_BannerAdVisible);
    VELTO_BANNER_CALL(Native_DestroyBanner);
#undef VELTO_BANNER_CALL
}

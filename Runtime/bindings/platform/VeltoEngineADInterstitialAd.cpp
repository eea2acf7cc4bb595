#include "Runtime/bindings/platform/VeltoEngineAds.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/bindings/platform/ScriptShellServices.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
const ScriptShellServices& Shell()
{
    return GetScriptShellServices();
}

bool InterstitialAvailable()
{
    return Shell().interstitialAvailable != nullptr && Shell().interstitialAvailable();
}

void* ADInterstitialAd_Native_CreateInterstitial(MonoBoolean autoReload)
{
    if (!InterstitialAvailable() || Shell().createInterstitial == nullptr)
    {
        PrintConsole("ADInterstitialAd is not available.\n");
        return nullptr;
    }
    return Shell().createInterstitial(autoReload != 0);
}

MonoBoolean ADInterstitialAd_Native_InterstitialAvailable()
{
    return InterstitialAvailable();
}

void ADInterstitialAd_Native_ShowInterstitial(void* interstitial)
{
    if (interstitial != nullptr && Shell().showInterstitial != nullptr)
        Shell().showInterstitial(interstitial);
}

void ADInterstitialAd_Native_ReloadInterstitial(void* interstitial)
{
    if (interstitial != nullptr && Shell().reloadInterstitial != nullptr)
        Shell().reloadInterstitial(interstitial);
}

MonoBoolean ADInterstitialAd_Native_InterstitialAdLoaded(void* interstitial)
{
    return interstitial != nullptr && Shell().interstitialAdLoaded != nullptr &&
           Shell().interstitialAdLoaded(interstitial);
}

void DestroyInterstitialOnMainThread(void* interstitial)
{
    if (Shell().destroyInterstitial != nullptr)
        Shell().destroyInterstitial(interstitial);
}

// Called by the managed finalizer on the runtime's finalizer thread.
void ADInterstitialAd_Native_DestroyInterstitial(void* interstitial)
{
    QueueReleaseOnMainThread(&DestroyInterstitialOnMainThread, interstitial);
}
} // namespace

void RegisterADInterstitialAdInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_INTERSTITIAL_CALL(member) \
    registrar("VeltoEngine.ADInterstitialAd::" #member, ToInternalCallFunction(&ADInterstitialAd_##member))
    VELTO_INTERSTITIAL_CALL(Native_CreateInterstitial);
    VELTO_INTERSTITIAL_CALL(Native_InterstitialAvailable);
    VELTO_INTERSTITIAL_CALL(Native_ShowInterstitial);
    VELTO_INTERSTITIAL_CALL(Native_ReloadInterstitial);
    VELTO_INTERSTITIAL_CALL(Native_InterstitialAdLoaded);
    VELTO_INTERSTITIAL_CALL(Native_DestroyInterstitial);
#undef VELTO_INTERSTITIAL_CALL
}

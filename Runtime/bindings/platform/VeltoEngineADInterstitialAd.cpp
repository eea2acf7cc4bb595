/*
 * Bridges the scripts' interstitial calls to the shell's function table. Creation first asks
 * whether interstitials are available and gives null with a console line if they are not; showing,
 * reloading and the loaded query then take that null as nothing to do or as false. Destruction
 * goes through the main thread's queue, and its table entry is consulted only when the queue runs
 * it.
 */
#include "Runtime/bindings/platform/VeltoEngineAds.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/bindings/platform/ScriptShellServices.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
const ScriptShellServices& InterstitialShell()
{
    return GetScriptShellServices();
}

// Shared by the creation and the scripts' own query, so both follow the same rule: a missing entry
// counts as unavailable.
bool InterstitialAvailable()
{
    return InterstitialShell().interstitialAvailable != nullptr && InterstitialShell().interstitialAvailable();
}

void* ADInterstitialAd_Native_CreateInterstitial(MonoBoolean autoReload)
{
    // Both entries are needed: a shell that reports availability but has no createInterstitial
    // takes the same path as one without ads.
    if (!InterstitialAvailable() || InterstitialShell().createInterstitial == nullptr)
    {
        PrintConsole("ADInterstitialAd is not available.\n");
        return nullptr;
    }
    return InterstitialShell().createInterstitial(autoReload != 0);
}

MonoBoolean ADInterstitialAd_Native_InterstitialAvailable()
{
    return InterstitialAvailable();
}

void ADInterstitialAd_Native_ShowInterstitial(void* interstitial)
{
    if (interstitial != nullptr && InterstitialShell().showInterstitial != nullptr)
        InterstitialShell().showInterstitial(interstitial);
}

void ADInterstitialAd_Native_ReloadInterstitial(void* interstitial)
{
    if (interstitial != nullptr && InterstitialShell().reloadInterstitial != nullptr)
        InterstitialShell().reloadInterstitial(interstitial);
}

MonoBoolean ADInterstitialAd_Native_InterstitialAdLoaded(void* interstitial)
{
    // The order of the tests keeps the shell from being called with a null handle or through an
    // empty entry.
    return interstitial != nullptr && InterstitialShell().interstitialAdLoaded != nullptr &&
           InterstitialShell().interstitialAdLoaded(interstitial);
}

// The queue calls this back with the handle as its argument; without a destroyInterstitial entry
// nothing is done.
void DestroyInterstitialOnMainThread(void* interstitial)
{
    if (InterstitialShell().destroyInterstitial != nullptr)
        InterstitialShell().destroyInterstitial(interstitial);
}

// Called by the managed finalizer on the runtime's finalizer thread.
void ADInterstitialAd_Native_DestroyInterstitial(void* interstitial)
{
    QueueReleaseOnMainThread(&DestroyInterstitialOnMainThread, interstitial);
}
} // namespace

void RegisterADInterstitialAdInternalCalls(InternalCallRegistrar registrar)
{
// The token gives both names, so Native_ShowInterstitial pairs the managed method of that name
// with ADInterstitialAd_Native_ShowInterstitial.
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

/*
 * Collects the engine's internal calls and hands them to Mono by name. Registration functions come
 * from three places: one generated function held in a global, the fixed table of bridge bindings,
 * and a growing list of module registrations. RegisterAllInternalCallsWithRuntime runs them in
 * that order, passing AddInternalCallToRuntime as the registrar to the last two groups, while the
 * generated function takes no argument. A module that arrives after the runtime has started is
 * stored and run at once. The global and the list have no lock, so callers must keep to one
 * thread.
 */
#include "Runtime/Mono/MonoInternalCalls.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntimeStartup.h"
#include "Runtime/bindings/VeltoEngineAds.h"
#include "Runtime/bindings/VeltoEngineAnimationCurve.h"
#include "Runtime/bindings/VeltoEngineApplication.h"
#include "Runtime/bindings/VeltoEngineAssetBundle.h"
#include "Runtime/bindings/VeltoEngineAssetBundleCreateRequest.h"
#include "Runtime/bindings/VeltoEngineAsyncOperation.h"
#include "Runtime/bindings/VeltoEngineBehaviour.h"
#include "Runtime/bindings/VeltoEngineBounds.h"
#include "Runtime/bindings/VeltoEngineCaching.h"
#include "Runtime/bindings/VeltoEngineComponent.h"
#include "Runtime/bindings/VeltoEngineCoroutine.h"
#include "Runtime/bindings/VeltoEngineCrashReport.h"
#include "Runtime/bindings/VeltoEngineCursor.h"
#include "Runtime/bindings/VeltoEngineDebug.h"
#include "Runtime/bindings/VeltoEngineDevice.h"
#include "Runtime/bindings/VeltoEngineDisplay.h"
#include "Runtime/bindings/VeltoEngineGUIStyle.h"
#include "Runtime/bindings/VeltoEngineGameCenterPlatform.h"
#include "Runtime/bindings/VeltoEngineGameObject.h"
#include "Runtime/bindings/VeltoEngineGradient.h"
#include "Runtime/bindings/VeltoEngineInput.h"
#include "Runtime/bindings/VeltoEngineLayerMask.h"
#include "Runtime/bindings/VeltoEngineLightProbeGroup.h"
#include "Runtime/bindings/VeltoEngineMathf.h"
#include "Runtime/bindings/VeltoEngineMatrix4x4.h"
#include "Runtime/bindings/VeltoEngineMonoBehaviour.h"
#include "Runtime/bindings/VeltoEngineNotificationServices.h"
#include "Runtime/bindings/VeltoEngineObject.h"
#include "Runtime/bindings/VeltoEnginePlayerPrefs.h"
#include "Runtime/bindings/VeltoEngineProfiler.h"
#include "Runtime/bindings/VeltoEngineQuaternion.h"
#include "Runtime/bindings/VeltoEngineRandom.h"
#include "Runtime/bindings/VeltoEngineRectOffset.h"
#include "Runtime/bindings/VeltoEngineReproduction.h"
#include "Runtime/bindings/VeltoEngineResources.h"
#include "Runtime/bindings/VeltoEngineScriptableObject.h"
#include "Runtime/bindings/VeltoEngineSensors.h"
#include "Runtime/bindings/VeltoEngineSystemInfo.h"
#include "Runtime/bindings/VeltoEngineTextAsset.h"
#include "Runtime/bindings/VeltoEngineTransform.h"
#include "Runtime/bindings/VeltoEngineVector3.h"
#include "Runtime/bindings/VeltoEngineVeltoLogWriter.h"
#include "Runtime/bindings/VeltoEngineWWW.h"
#include "Runtime/bindings/VeltoEngineWeakListenerBindings.h"
#include "Runtime/player/managers/TimeBindings.h"

#include <vector>

namespace
{
// The bridge's own bindings, one registration per managed class; each
// binding file of Runtime/bindings adds its line here.
const ModuleInternalCallRegistration kBridgeBindings[] = {
    &RegisterVector3InternalCalls,
    &RegisterQuaternionInternalCalls,
    &RegisterMatrix4x4InternalCalls,
    &RegisterBoundsInternalCalls,
    &RegisterMathfInternalCalls,
    &RegisterObjectInternalCalls,
    &RegisterComponentInternalCalls,
    &RegisterGameObjectInternalCalls,
    &RegisterTransformInternalCalls,
    &RegisterTextAssetInternalCalls,
    &RegisterAnimationCurveInternalCalls,
    &RegisterGradientInternalCalls,
    &RegisterGUIStyleInternalCalls,
    &RegisterRectOffsetInternalCalls,
    &RegisterBehaviourInternalCalls,
    &RegisterMonoBehaviourInternalCalls,
    &RegisterCoroutineInternalCalls,
    &RegisterDebugInternalCalls,
    &RegisterDisplayInternalCalls,
    &RegisterRandomInternalCalls,
    &RegisterPlayerPrefsInternalCalls,
    &RegisterInputInternalCalls,
    &RegisterGyroscopeInternalCalls,
    &RegisterLocationServiceInternalCalls,
    &RegisterCompassInternalCalls,
    &RegisterApplicationInternalCalls,
    &RegisterAsyncOperationInternalCalls,
    &RegisterADBannerViewInternalCalls,
    &RegisterADInterstitialAdInternalCalls,
    &RegisterHandheldInternalCalls,
    &RegisteriPhoneUtilsInternalCalls,
    &RegisterTouchScreenKeyboardInternalCalls,
    &RegisteriPhoneKeyboardInternalCalls,
    &RegisteriPhoneInternalCalls,
    &RegisteriPhoneInputInternalCalls,
    &RegisteriPhoneSettingsInternalCalls,
    &RegisterTimeInternalCalls,
    &RegisterGameCenterPlatformInternalCalls,
    &RegisterGcLeaderboardInternalCalls,
    &RegisterLocalNotificationInternalCalls,
    &RegisterRemoteNotificationInternalCalls,
    &RegisterNotificationServicesInternalCalls,
    &RegisterUnhandledExceptionHandlerInternalCalls,
    &RegisterLayerMaskInternalCalls,
    &RegisterSystemInfoInternalCalls,
    &RegisterProfilerInternalCalls,
    &RegisterReproductionInternalCalls,
    &RegisterCrashReportInternalCalls,
    &RegisterCursorInternalCalls,
    &RegisterAssetBundleCreateRequestInternalCalls,
    &RegisterAssetBundleInternalCalls,
    &RegisterResourcesInternalCalls,
    &RegisterScriptableObjectInternalCalls,
    &RegisterWWWInternalCalls,
    &RegisterCachingInternalCalls,
    &RegisterVeltoLogWriterInternalCalls,
    &RegisterWeakListenerBindingsInternalCalls,
    &RegisterLightProbeGroupInternalCalls,
};

// Stays null until the start-up code sets it, and null makes RegisterAllInternalCallsWithRuntime
// skip this stage.
void (*g_GeneratedRegistration)() = nullptr;

// The list is built on the first call rather than as a plain global, so a module that adds itself
// from a static constructor in another source file finds it ready whatever the order of static
// initialisation.
std::vector<ModuleInternalCallRegistration>& ModuleRegistrations()
{
    static std::vector<ModuleInternalCallRegistration> registrations;
    return registrations;
}
} // namespace

// Mono takes the address as an untyped pointer, so the signature is lost here; the function must
// match the managed declaration's arguments and return type, which this call cannot check.
void AddInternalCallToRuntime(const char* name, InternalCallFunction function)
{
    mono_add_internal_call(name, reinterpret_cast<const void*>(function));
}

// Only stores the pointer. It has to be set before RegisterAllInternalCallsWithRuntime runs,
// because nothing here runs a late one; a second call replaces the first.
void SetGeneratedInternalCallRegistration(void (*registerAll)())
{
    g_GeneratedRegistration = registerAll;
}

// Null is ignored, so the loop at start-up can call the entries without a test. Duplicates are not
// filtered out: a registration added twice runs twice.
void AddModuleInternalCallRegistration(ModuleInternalCallRegistration registration)
{
    if (registration == nullptr)
        return;
    ModuleRegistrations().push_back(registration);
    // Before the start, the stored entry waits for RegisterAllInternalCallsWithRuntime. Once the
    // runtime is up that pass may be over, so the registration has to run here or its calls would
    // stay unknown to Mono.
    if (IsMonoRuntimeInitialized())
        registration(&AddInternalCallToRuntime);
}

void RegisterAllInternalCallsWithRuntime()
{
    if (g_GeneratedRegistration != nullptr)
        g_GeneratedRegistration();
    for (ModuleInternalCallRegistration registration : kBridgeBindings)
        registration(&AddInternalCallToRuntime);
    // A registration run from this loop must not call AddModuleInternalCallRegistration, since
    // push_back may move the vector's storage and leave the loop with dangling iterators.
    for (ModuleInternalCallRegistration registration : ModuleRegistrations())
        registration(&AddInternalCallToRuntime);
}

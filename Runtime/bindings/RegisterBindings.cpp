/*
 * Binds the native functions of the engine's managed classes and puts the player modules in place
 * around them. InitializeBindings hands over only the address of RegisterBindingsInternalCalls;
 * whoever runs that function supplies the registrar, which goes unchanged to one registration
 * function after another. CleanupBindings runs the terrain cleanup and takes out the two physics
 * modules, so the two calls belong together as a pair around the engine's run. The animation
 * classes are absent from the list because InitializeAnimationBindings adds a function of their
 * own in the same way.
 */
#include "Runtime/bindings/RegisterBindings.h"

#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/bindings/platform/VeltoEngineAds.h"
#include "Runtime/bindings/core/VeltoEngineAnimationCurve.h"
#include "Runtime/bindings/player/VeltoEngineApplication.h"
#include "Runtime/bindings/objects/VeltoEngineAssetBundle.h"
#include "Runtime/bindings/objects/VeltoEngineAssetBundleCreateRequest.h"
#include "Runtime/bindings/objects/VeltoEngineAsyncOperation.h"
#include "Runtime/bindings/player/VeltoEngineBehaviour.h"
#include "Runtime/bindings/core/VeltoEngineBounds.h"
#include "Runtime/bindings/objects/VeltoEngineComponent.h"
#include "Runtime/bindings/player/VeltoEngineCoroutine.h"
#include "Runtime/bindings/player/VeltoEngineCrashReport.h"
#include "Runtime/bindings/player/VeltoEngineCursor.h"
#include "Runtime/bindings/player/VeltoEngineDebug.h"
#include "Runtime/bindings/platform/VeltoEngineDevice.h"
#include "Runtime/bindings/player/VeltoEngineDisplay.h"
#include "Runtime/bindings/platform/VeltoEngineGameCenterPlatform.h"
#include "Runtime/bindings/objects/VeltoEngineGameObject.h"
#include "Runtime/bindings/core/VeltoEngineGradient.h"
#include "Runtime/bindings/player/VeltoEngineInput.h"
#include "Runtime/bindings/objects/VeltoEngineLayerMask.h"
#include "Runtime/bindings/core/VeltoEngineMathf.h"
#include "Runtime/bindings/core/VeltoEngineMatrix4x4.h"
#include "Runtime/bindings/player/VeltoEngineMonoBehaviour.h"
#include "Runtime/bindings/platform/VeltoEngineNotificationServices.h"
#include "Runtime/bindings/objects/VeltoEngineObject.h"
#include "Runtime/bindings/player/VeltoEnginePlayerPrefs.h"
#include "Runtime/bindings/player/VeltoEngineProfiler.h"
#include "Runtime/bindings/core/VeltoEngineQuaternion.h"
#include "Runtime/bindings/core/VeltoEngineRandom.h"
#include "Runtime/bindings/player/VeltoEngineReproduction.h"
#include "Runtime/bindings/objects/VeltoEngineResources.h"
#include "Runtime/bindings/objects/VeltoEngineScriptableObject.h"
#include "Runtime/bindings/platform/VeltoEngineSensors.h"
#include "Runtime/bindings/player/VeltoEngineSystemInfo.h"
#include "Runtime/bindings/objects/VeltoEngineTextAsset.h"
#include "Runtime/bindings/objects/VeltoEngineTransform.h"
#include "Runtime/bindings/core/VeltoEngineVector3.h"
#include "Runtime/bindings/core/VeltoEngineVeltoLogWriter.h"
#include "Runtime/bindings/objects/VeltoEngineCaching.h"
#include "Runtime/bindings/objects/VeltoEngineWWW.h"
#include "Runtime/bindings/player/VeltoEngineLightProbeGroup.h"
#include "Runtime/bindings/player/VeltoEngineWeakListenerBindings.h"
#include "Runtime/gui/canvas/UIModule.h"
#include "Runtime/bindings/audio/VeltoEngineAudioChorusFilter.h"
#include "Runtime/bindings/audio/VeltoEngineAudioClip.h"
#include "Runtime/bindings/audio/VeltoEngineAudioDistortionFilter.h"
#include "Runtime/bindings/audio/VeltoEngineAudioEchoFilter.h"
#include "Runtime/bindings/audio/VeltoEngineAudioHighPassFilter.h"
#include "Runtime/bindings/audio/VeltoEngineAudioListener.h"
#include "Runtime/bindings/audio/VeltoEngineAudioLowPassFilter.h"
#include "Runtime/bindings/audio/VeltoEngineAudioReverbFilter.h"
#include "Runtime/bindings/audio/VeltoEngineAudioReverbZone.h"
#include "Runtime/bindings/audio/VeltoEngineAudioSettings.h"
#include "Runtime/bindings/audio/VeltoEngineAudioSource.h"
#include "Runtime/bindings/audio/VeltoEngineMicrophone.h"
#include "Runtime/bindings/navigation/NavigationBindings.h"
#include "Runtime/bindings/physics2d/Physics2DBindings.h"
#include "Runtime/bindings/physics2d/Physics2DPlayerModule.h"
#include "Runtime/bindings/terrain/VeltoEngineTerrain.h"
#include "Runtime/bindings/terrain/VeltoEngineTerrainData.h"
#include "Runtime/bindings/terrain/VeltoEngineTree.h"
#include "Runtime/bindings/terrain/VeltoEngineWindZone.h"
#include "Runtime/bindings/physics/PhysicsBindings.h"
#include "Runtime/bindings/physics/PhysicsPlayerModule.h"
#include "Runtime/player/managers/TimeBindings.h"

// Runs straight through without a condition or a result, so nothing here tells whether a name was
// accepted. A class left out of the list still compiles and links; its managed methods then have
// no native function and fail when a script calls them. The names are spelled out in the
// registration functions as namespace, class and method, for example
// "VeltoEngine.Object::Destroy".
void RegisterBindingsInternalCalls(InternalCallRegistrar registrar)
{
    // One registration per managed class; a new binding file adds its line here.
    RegisterVector3InternalCalls(registrar);
    RegisterQuaternionInternalCalls(registrar);
    RegisterMatrix4x4InternalCalls(registrar);
    RegisterBoundsInternalCalls(registrar);
    RegisterMathfInternalCalls(registrar);
    // Covers equality, destruction and the searches by type. Two of its functions are bound under
    // two names each, so the number of managed methods is larger than the number of native
    // functions.
    RegisterObjectInternalCalls(registrar);
    RegisterComponentInternalCalls(registrar);
    RegisterGameObjectInternalCalls(registrar);
    RegisterTransformInternalCalls(registrar);
    RegisterTextAssetInternalCalls(registrar);
    RegisterAnimationCurveInternalCalls(registrar);
    RegisterGradientInternalCalls(registrar);
    RegisterBehaviourInternalCalls(registrar);
    RegisterMonoBehaviourInternalCalls(registrar);
    // Binds a single call, the release of a coroutine's record, which is queued for the main
    // thread and not carried out in the call itself.
    RegisterCoroutineInternalCalls(registrar);
    RegisterDebugInternalCalls(registrar);
    RegisterDisplayInternalCalls(registrar);
    RegisterRandomInternalCalls(registrar);
    RegisterPlayerPrefsInternalCalls(registrar);
    RegisterInputInternalCalls(registrar);
    // Gyroscope, LocationService and Compass have no include of their own name above; their
    // declarations come in through a header named otherwise. The includes and this list therefore
    // do not pair up line by line.
    RegisterGyroscopeInternalCalls(registrar);
    RegisterLocationServiceInternalCalls(registrar);
    RegisterCompassInternalCalls(registrar);
    RegisterApplicationInternalCalls(registrar);
    RegisterAsyncOperationInternalCalls(registrar);
    RegisterADBannerViewInternalCalls(registrar);
    RegisterADInterstitialAdInternalCalls(registrar);
    RegisterHandheldInternalCalls(registrar);
    RegisteriPhoneUtilsInternalCalls(registrar);
    RegisterTouchScreenKeyboardInternalCalls(registrar);
    RegisteriPhoneKeyboardInternalCalls(registrar);
    RegisteriPhoneInternalCalls(registrar);
    RegisteriPhoneInputInternalCalls(registrar);
    RegisteriPhoneSettingsInternalCalls(registrar);
    RegisterTimeInternalCalls(registrar);
    RegisterGameCenterPlatformInternalCalls(registrar);
    RegisterGcLeaderboardInternalCalls(registrar);
    RegisterLocalNotificationInternalCalls(registrar);
    RegisterRemoteNotificationInternalCalls(registrar);
    RegisterNotificationServicesInternalCalls(registrar);
    RegisterUnhandledExceptionHandlerInternalCalls(registrar);
    RegisterLayerMaskInternalCalls(registrar);
    RegisterSystemInfoInternalCalls(registrar);
    RegisterProfilerInternalCalls(registrar);
    // Its one call does nothing but raise. It is bound all the same, so that a script gets the
    // message and not a missing method.
    RegisterReproductionInternalCalls(registrar);
    RegisterCrashReportInternalCalls(registrar);
    RegisterCursorInternalCalls(registrar);
    RegisterAssetBundleCreateRequestInternalCalls(registrar);
    RegisterAssetBundleInternalCalls(registrar);
    RegisterResourcesInternalCalls(registrar);
    RegisterScriptableObjectInternalCalls(registrar);
    RegisterWWWInternalCalls(registrar);
    RegisterCachingInternalCalls(registrar);
    // Binds one call, which prints a script's text as it stands and ignores a null string.
    RegisterVeltoLogWriterInternalCalls(registrar);
    RegisterWeakListenerBindingsInternalCalls(registrar);
    RegisterLightProbeGroupInternalCalls(registrar);
    // Binds names only. The 2D physics module itself is put in place by InitializeBindings,
    // independently of this line.
    RegisterPhysics2DInternalCalls(registrar);
    RegisterAudioSettingsInternalCalls(registrar);
    RegisterAudioClipInternalCalls(registrar);
    RegisterAudioListenerInternalCalls(registrar);
    RegisterMicrophoneInternalCalls(registrar);
    RegisterAudioLowPassFilterInternalCalls(registrar);
    RegisterAudioHighPassFilterInternalCalls(registrar);
    RegisterAudioDistortionFilterInternalCalls(registrar);
    RegisterAudioEchoFilterInternalCalls(registrar);
    RegisterAudioChorusFilterInternalCalls(registrar);
    RegisterAudioReverbFilterInternalCalls(registrar);
    RegisterAudioReverbZoneInternalCalls(registrar);
    RegisterAudioSourceInternalCalls(registrar);
    // As with 2D physics, the calls are bound here and the module is installed in
    // InitializeBindings.
    RegisterPhysicsInternalCalls(registrar);
    RegisterNavigationInternalCalls(registrar);
    RegisterTerrainInternalCalls(registrar);
    RegisterTerrainDataInternalCalls(registrar);
    RegisterTreeInternalCalls(registrar);
    RegisterWindZoneInternalCalls(registrar);
}

// Nothing guards against a second call, which would go through all the steps again, so the caller
// must keep to one call per run.
void InitializeBindings()
{
    // Passes the function itself and not a result: no class is registered on this line and no
    // registrar is needed yet.
    AddModuleInternalCallRegistration(&RegisterBindingsInternalCalls);
    InstallGameCenterScripting();
    UIModule::AddToModuleList();
    // 2D physics goes in before 3D physics, and CleanupBindings takes them out the other way
    // round. Keep both lists in step when a module is added.
    InstallPhysics2DPlayerModule();
    InstallPhysicsPlayerModule();
}

// Mirrors only the physics part of InitializeBindings. The call registration, the Game Center
// scripting and the UI module have no counterpart here.
void CleanupBindings()
{
    // Runs before either physics module is removed, so the terrain cleanup still finds both
    // installed.
    CleanupScriptTerrains();
    RemovePhysicsPlayerModule();
    RemovePhysics2DPlayerModule();
}

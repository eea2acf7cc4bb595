#include "Runtime/bindings/RegisterBindings.h"

#include "Runtime/Mono/MonoInternalCalls.h"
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
#include "Runtime/bindings/ui/UIModule.h"
#include "Runtime/player/managers/TimeBindings.h"

void RegisterBindingsInternalCalls(InternalCallRegistrar registrar)
{
    // One registration per managed class; a new binding file adds its line here.
    RegisterVector3InternalCalls(registrar);
    RegisterQuaternionInternalCalls(registrar);
    RegisterMatrix4x4InternalCalls(registrar);
    RegisterBoundsInternalCalls(registrar);
    RegisterMathfInternalCalls(registrar);
    RegisterObjectInternalCalls(registrar);
    RegisterComponentInternalCalls(registrar);
    RegisterGameObjectInternalCalls(registrar);
    RegisterTransformInternalCalls(registrar);
    RegisterTextAssetInternalCalls(registrar);
    RegisterAnimationCurveInternalCalls(registrar);
    RegisterGradientInternalCalls(registrar);
    RegisterGUIStyleInternalCalls(registrar);
    RegisterRectOffsetInternalCalls(registrar);
    RegisterBehaviourInternalCalls(registrar);
    RegisterMonoBehaviourInternalCalls(registrar);
    RegisterCoroutineInternalCalls(registrar);
    RegisterDebugInternalCalls(registrar);
    RegisterDisplayInternalCalls(registrar);
    RegisterRandomInternalCalls(registrar);
    RegisterPlayerPrefsInternalCalls(registrar);
    RegisterInputInternalCalls(registrar);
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
    RegisterReproductionInternalCalls(registrar);
    RegisterCrashReportInternalCalls(registrar);
    RegisterCursorInternalCalls(registrar);
    RegisterAssetBundleCreateRequestInternalCalls(registrar);
    RegisterAssetBundleInternalCalls(registrar);
    RegisterResourcesInternalCalls(registrar);
    RegisterScriptableObjectInternalCalls(registrar);
    RegisterWWWInternalCalls(registrar);
    RegisterCachingInternalCalls(registrar);
    RegisterVeltoLogWriterInternalCalls(registrar);
    RegisterWeakListenerBindingsInternalCalls(registrar);
    RegisterLightProbeGroupInternalCalls(registrar);
}

void InitializeBindings()
{
    AddModuleInternalCallRegistration(&RegisterBindingsInternalCalls);
    InstallGameCenterScripting();
    UIModule::AddToModuleList();
}

void CleanupBindings()
{
}

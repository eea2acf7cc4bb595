#include "Classes/RegisterAotModules.h"

#include "Classes/Velto/ShellFlags.h"
#include "Libraries/ByteCompressor.h"
#include "Libraries/LzmaCoder.h"
#include "Libraries/GameCenterEntryPoints.h"
#include "Libraries/SundryEntryPoints.h"
#include "Libraries/TerrainTessellator.h"
#include "Runtime/platform/ios/device/PlatformObjectBridge.h"

namespace
{
template <class Function>
const void* EntryAddress(Function* function)
{
    return reinterpret_cast<const void*>(function);
}

// A JIT build compiles nothing ahead of time; the order is the runtime's.
const AotModuleEntry kAotModules[] = {
    {"Assembly-CSharp-firstpass", nullptr},
    {"Assembly-CSharp", nullptr},
    {"Assembly-VeltoScript-firstpass", nullptr},
    {"Assembly-VeltoScript", nullptr},
    {"Twine", nullptr},
    {"Mono.Security", nullptr},
    {"WebRestKit", nullptr},
    {"System.Core", nullptr},
    {"System", nullptr},
    {"VeltoEngine", nullptr},
    {"mscorlib", nullptr},
};

// The video-sharing SDK is a platform component whose native side comes
// with the platform services; its names stay listed so the registration
// keeps its order.
const NativeEntry kNativeEntries[] = {
    // The utility plug-in.
    {"_sundryApplicationCanOpenUrl", EntryAddress(&_sundryApplicationCanOpenUrl)},
    {"_sundryGetCurrentLanguage", EntryAddress(&_sundryGetCurrentLanguage)},
    {"_sundryLocaleObjectForKey", EntryAddress(&_sundryLocaleObjectForKey)},
    {"_sundryGetLocalizedString", EntryAddress(&_sundryGetLocalizedString)},
    {"_sundryShowAlertWithTitleMessageAndButtons", EntryAddress(&_sundryShowAlertWithTitleMessageAndButtons)},
    {"_sundryShowPromptWithOneField", EntryAddress(&_sundryShowPromptWithOneField)},
    {"_sundryShowPromptWithTwoFields", EntryAddress(&_sundryShowPromptWithTwoFields)},
    {"_sundryShowWebPage", EntryAddress(&_sundryShowWebPage)},
    {"_sundryIsEmailAvailable", EntryAddress(&_sundryIsEmailAvailable)},
    {"_sundryIsSMSAvailable", EntryAddress(&_sundryIsSMSAvailable)},
    {"_sundryShowMailComposer", EntryAddress(&_sundryShowMailComposer)},
    {"_sundryShowMailComposerWithRawAttachment", EntryAddress(&_sundryShowMailComposerWithRawAttachment)},
    {"_sundryShowSMSComposer", EntryAddress(&_sundryShowSMSComposer)},
    {"_sundryShowActivityView", EntryAddress(&_sundryShowActivityView)},
    {"_sundryHideActivityView", EntryAddress(&_sundryHideActivityView)},
    {"_sundryShowBezelActivityViewWithLabel", EntryAddress(&_sundryShowBezelActivityViewWithLabel)},
    {"_sundryShowBezelActivityViewWithImage", EntryAddress(&_sundryShowBezelActivityViewWithImage)},
    {"_sundryAskForReview", EntryAddress(&_sundryAskForReview)},
    {"_sundryAskForReviewImmediately", EntryAddress(&_sundryAskForReviewImmediately)},
    {"_sundryOpenAppStoreReviewPage", EntryAddress(&_sundryOpenAppStoreReviewPage)},
    {"_sundrySetPopoverPoint", EntryAddress(&_sundrySetPopoverPoint)},
    {"_sundryPromptForPhoto", EntryAddress(&_sundryPromptForPhoto)},
    {"_sundryPromptForMultiplePhotos", EntryAddress(&_sundryPromptForMultiplePhotos)},
    {"_sundryResizeImageAtPath", EntryAddress(&_sundryResizeImageAtPath)},
    {"_sundryGetImageSize", EntryAddress(&_sundryGetImageSize)},
    {"_sundrySaveImageToPhotoAlbum", EntryAddress(&_sundrySaveImageToPhotoAlbum)},
    {"_sundrySetUrbanAirshipCredentials", EntryAddress(&_sundrySetUrbanAirshipCredentials)},
    {"_sundryRegisterForRemoteNotifications", EntryAddress(&_sundryRegisterForRemoteNotifications)},
    {"_sundryGetEnabledRemoteNotificationTypes", EntryAddress(&_sundryGetEnabledRemoteNotificationTypes)},
    {"_sundryGetBadgeCount", EntryAddress(&_sundryGetBadgeCount)},
    {"_sundrySetBadgeCount", EntryAddress(&_sundrySetBadgeCount)},
    {"_sundryGetStatusBarOrientation", EntryAddress(&_sundryGetStatusBarOrientation)},
    {"_sundryInlineWebViewShow", EntryAddress(&_sundryInlineWebViewShow)},
    {"_sundryInlineWebViewClose", EntryAddress(&_sundryInlineWebViewClose)},
    {"_sundryInlineWebViewSetUrl", EntryAddress(&_sundryInlineWebViewSetUrl)},
    {"_sundryInlineWebViewSetFrame", EntryAddress(&_sundryInlineWebViewSetFrame)},
    {"_sundryGetContacts", EntryAddress(&_sundryGetContacts)},
    // The video-sharing SDK.
    {"InitReelcast", nullptr},
    {"ReelcastShow", nullptr},
    {"ReelcastShowWithPath", nullptr},
    {"ReelcastPlayVideoWithURL", nullptr},
    {"ReelcastPlayVideoWithDictionary", nullptr},
    {"ReelcastAccountAccessToken", nullptr},
    {"ReelcastShowSharingModal", nullptr},
    {"ReelcastStartRecording", nullptr},
    {"ReelcastStopRecording", nullptr},
    {"ReelcastPauseRecording", nullptr},
    {"ReelcastResumeRecording", nullptr},
    {"ReelcastIsRecording", nullptr},
    {"ReelcastIsRecordingSupported", nullptr},
    {"ReelcastIsPaused", nullptr},
    {"ReelcastSnapshotRenderbuffer", nullptr},
    {"ReelcastPlayLastRecording", nullptr},
    {"ReelcastSetMetadata", nullptr},
    {"ReelcastSetTargetFPS", nullptr},
    {"ReelcastSetMotionFactor", nullptr},
    {"ReelcastSetMaxRecordingMinutesLength", nullptr},
    {"ReelcastSetLowMemoryDevice", nullptr},
    {"ReelcastSetDisableSingleCoreDevices", nullptr},
    {"ReelcastIsSupported", nullptr},
    {"ReelcastIsSingleCoreDevice", nullptr},
    {"ReelcastGetUserInterfaceIdiom", nullptr},
    {"ReelcastFaceCamIsVideoRecordingSupported", nullptr},
    {"ReelcastFaceCamIsAudioRecordingSupported", nullptr},
    {"ReelcastFaceCamIsHeadphonesPluggedIn", nullptr},
    {"ReelcastFaceCamIsSessionRunning", nullptr},
    {"ReelcastFaceCamIsRecordingPermissionGranted", nullptr},
    {"ReelcastFaceCamAudioPeakLevel", nullptr},
    {"ReelcastFaceCamAudioPowerLevel", nullptr},
    {"ReelcastFaceCamSetMonitorAudioLevels", nullptr},
    {"ReelcastFaceCamSetAudioOnly", nullptr},
    {"ReelcastFaceCamSetPreviewVisible", nullptr},
    {"ReelcastFaceCamSetPreviewScaleRetina", nullptr},
    {"ReelcastFaceCamSetPreviewSideWidth", nullptr},
    {"ReelcastFaceCamSetPreviewBorderWidth", nullptr},
    {"ReelcastFaceCamSetPreviewPositionX", nullptr},
    {"ReelcastFaceCamSetPreviewPositionY", nullptr},
    {"ReelcastFaceCamSetPreviewBorderColor", nullptr},
    {"ReelcastFaceCamSetPreviewOrigin", nullptr},
    {"ReelcastFaceCamSetTargetTextureId", nullptr},
    {"ReelcastFaceCamSetTargetTextureWidth", nullptr},
    {"ReelcastFaceCamSetTargetTextureHeight", nullptr},
    {"ReelcastFaceCamStartSession", nullptr},
    {"ReelcastFaceCamRequestRecordingPermission", nullptr},
    {"ReelcastFaceCamStopSession", nullptr},
    {"ReelcastSetThumbnailWidth", nullptr},
    {"ReelcastSetThumbnailTargetTextureId", nullptr},
    {"ReelcastSetThumbnailTargetTextureWidth", nullptr},
    {"ReelcastSetThumbnailTargetTextureHeight", nullptr},
    {"ReelcastTakeThumbnail", nullptr},
    // The game's Game Center plug-in.
    {"authenticateLocalUser", EntryAddress(&authenticateLocalUser)},
    {"showLeaderboard", EntryAddress(&showLeaderboard)},
    {"resetAchievements", EntryAddress(&resetAchievements)},
    {"submitScore", EntryAddress(&submitScore)},
    {"submitAchievement", EntryAddress(&submitAchievement)},
    {"showAchievements", EntryAddress(&showAchievements)},
    // The shell's object bridge.
    {"VeltoNSObject_RetainObject", EntryAddress(&VeltoNSObject_RetainObject)},
    {"VeltoNSObject_ReleaseObject", EntryAddress(&VeltoNSObject_ReleaseObject)},
    {"VeltoNSError_Code", EntryAddress(&VeltoNSError_Code)},
    {"VeltoNSError_Description", EntryAddress(&VeltoNSError_Description)},
    {"VeltoNSError_Reason", EntryAddress(&VeltoNSError_Reason)},
    {"VeltoNSNotification_Name", EntryAddress(&VeltoNSNotification_Name)},
    // The game's byte compressor.
    {"ByteCompressorCompress", EntryAddress(&ByteCompressorCompress)},
    {"ByteCompressorDecompress", EntryAddress(&ByteCompressorDecompress)},
    // The terrain kit's fill tessellation.
    {"VeltoTessellateContours", EntryAddress(&VeltoTessellateContours)},
    // The game's LZMA coder.
    {"LzmaEncoderProperties", EntryAddress(&LzmaEncoderProperties)},
    {"LzmaCoderOpenEncoder", EntryAddress(&LzmaCoderOpenEncoder)},
    {"LzmaCoderOpenDecoder", EntryAddress(&LzmaCoderOpenDecoder)},
    {"LzmaCoderRun", EntryAddress(&LzmaCoderRun)},
    {"LzmaCoderClose", EntryAddress(&LzmaCoderClose)},
};
} // namespace

ScriptingRegistrationHooks& GetScriptingRegistrationHooks()
{
    static ScriptingRegistrationHooks hooks;
    return hooks;
}

ScriptingRuntimeSwitches& GetScriptingRuntimeSwitches()
{
    static ScriptingRuntimeSwitches switches;
    return switches;
}

const AotModuleEntry* GetAotModuleList(size_t& count)
{
    count = sizeof(kAotModules) / sizeof(kAotModules[0]);
    return kAotModules;
}

const NativeEntry* GetNativeEntryList(size_t& count)
{
    count = sizeof(kNativeEntries) / sizeof(kNativeEntries[0]);
    return kNativeEntries;
}

void RegisterAotModules()
{
    GyroscopeAllowed = false;
    ScriptingRuntimeSwitches& switches = GetScriptingRuntimeSwitches();
    switches.aheadOfTimeOnly = true;
    switches.directScriptCalls = false;

    const ScriptingRegistrationHooks& hooks = GetScriptingRegistrationHooks();
    if (hooks.registerAotModule != nullptr)
        for (const AotModuleEntry& module : kAotModules)
            if (module.moduleInfo != nullptr)
                hooks.registerAotModule(module.moduleInfo);
    if (hooks.registerNativeSymbol != nullptr)
        for (const NativeEntry& entry : kNativeEntries)
            if (entry.function != nullptr)
                hooks.registerNativeSymbol(entry.name, entry.function);
}

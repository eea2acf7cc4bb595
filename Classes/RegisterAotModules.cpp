#include "Classes/RegisterAotModules.h"

#include "Classes/Velto/ShellFlags.h"
#include "Libraries/ByteCompressor.h"
#include "Libraries/LzmaCoder.h"
#include "Libraries/GameCenterEntryPoints.h"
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

// The utility plug-in and the video-sharing SDK are platform components
// whose native sides come with the platform services; their names stay
// listed so the registration keeps its order.
const NativeEntry kNativeEntries[] = {
    // The utility plug-in.
    {"_sundryApplicationCanOpenUrl", nullptr},
    {"_sundryGetCurrentLanguage", nullptr},
    {"_sundryLocaleObjectForKey", nullptr},
    {"_sundryGetLocalizedString", nullptr},
    {"_sundryShowAlertWithTitleMessageAndButtons", nullptr},
    {"_sundryShowPromptWithOneField", nullptr},
    {"_sundryShowPromptWithTwoFields", nullptr},
    {"_sundryShowWebPage", nullptr},
    {"_sundryIsEmailAvailable", nullptr},
    {"_sundryIsSMSAvailable", nullptr},
    {"_sundryShowMailComposer", nullptr},
    {"_sundryShowMailComposerWithRawAttachment", nullptr},
    {"_sundryShowSMSComposer", nullptr},
    {"_sundryShowActivityView", nullptr},
    {"_sundryHideActivityView", nullptr},
    {"_sundryShowBezelActivityViewWithLabel", nullptr},
    {"_sundryShowBezelActivityViewWithImage", nullptr},
    {"_sundryAskForReview", nullptr},
    {"_sundryAskForReviewImmediately", nullptr},
    {"_sundryOpenAppStoreReviewPage", nullptr},
    {"_sundrySetPopoverPoint", nullptr},
    {"_sundryPromptForPhoto", nullptr},
    {"_sundryPromptForMultiplePhotos", nullptr},
    {"_sundryResizeImageAtPath", nullptr},
    {"_sundryGetImageSize", nullptr},
    {"_sundrySaveImageToPhotoAlbum", nullptr},
    {"_sundrySetUrbanAirshipCredentials", nullptr},
    {"_sundryRegisterForRemoteNotifications", nullptr},
    {"_sundryGetEnabledRemoteNotificationTypes", nullptr},
    {"_sundryGetBadgeCount", nullptr},
    {"_sundrySetBadgeCount", nullptr},
    {"_sundryGetStatusBarOrientation", nullptr},
    {"_sundryInlineWebViewShow", nullptr},
    {"_sundryInlineWebViewClose", nullptr},
    {"_sundryInlineWebViewSetUrl", nullptr},
    {"_sundryInlineWebViewSetFrame", nullptr},
    {"_sundryGetContacts", nullptr},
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

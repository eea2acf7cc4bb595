/*
 * Holds the tables of managed modules and native entry points and feeds them to the scripting
 * runtime through two optional hooks. The shell fills the hooks first; RegisterAotModules then
 * sets the start-up switches and walks the tables in order, passing on the rows that have an
 * address. The hooks and switches are single shared objects, reached and changed by reference,
 * while the tables are constant and can also be read through the list getters.
 */
#include "Classes/RegisterAotModules.h"

#include "Classes/Velto/ShellFlags.h"
#include "Libraries/ByteCompressor.h"
#include "Libraries/LzmaCoder.h"
#include "Libraries/ReelcastEntryPoints.h"
#include "Libraries/GameCenterEntryPoints.h"
#include "Libraries/SundryEntryPoints.h"
#include "Libraries/TerrainTessellator.h"
#include "Runtime/platform/ios/device/PlatformObjectBridge.h"

namespace
{
// The template deduces each function's type, so entry points of any signature fit in one table
// without a cast in every row.
template <class Function>
const void* EntryAddress(Function* function)
{
    // The signature is lost here: whoever calls through the address must know the right parameters
    // and return type, as nothing can check them later. C++ leaves a cast from function to object
    // pointer to the platform, which has to support it.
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

// The string is what the runtime receives as the symbol's name, and it is written separately from
// the function beside it, so the compiler does not notice when the two disagree. Rename both
// together, along with the managed binding that uses the name. The addresses come from a cast that
// is no constant expression, so the language does not promise that the table is filled before the
// static initialisers of other files run.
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
    {"InitReelcast", EntryAddress(&InitReelcast)},
    {"ReelcastShow", EntryAddress(&ReelcastShow)},
    {"ReelcastShowWithPath", EntryAddress(&ReelcastShowWithPath)},
    {"ReelcastPlayVideoWithURL", EntryAddress(&ReelcastPlayVideoWithURL)},
    {"ReelcastPlayVideoWithDictionary", EntryAddress(&ReelcastPlayVideoWithDictionary)},
    {"ReelcastAccountAccessToken", EntryAddress(&ReelcastAccountAccessToken)},
    {"ReelcastShowSharingModal", EntryAddress(&ReelcastShowSharingModal)},
    {"ReelcastStartRecording", EntryAddress(&ReelcastStartRecording)},
    {"ReelcastStopRecording", EntryAddress(&ReelcastStopRecording)},
    {"ReelcastPauseRecording", EntryAddress(&ReelcastPauseRecording)},
    {"ReelcastResumeRecording", EntryAddress(&ReelcastResumeRecording)},
    {"ReelcastIsRecording", EntryAddress(&ReelcastIsRecording)},
    {"ReelcastIsRecordingSupported", EntryAddress(&ReelcastIsRecordingSupported)},
    {"ReelcastIsPaused", EntryAddress(&ReelcastIsPaused)},
    {"ReelcastSnapshotRenderbuffer", EntryAddress(&ReelcastSnapshotRenderbuffer)},
    {"ReelcastPlayLastRecording", EntryAddress(&ReelcastPlayLastRecording)},
    {"ReelcastSetMetadata", EntryAddress(&ReelcastSetMetadata)},
    {"ReelcastSetTargetFPS", EntryAddress(&ReelcastSetTargetFPS)},
    {"ReelcastSetMotionFactor", EntryAddress(&ReelcastSetMotionFactor)},
    {"ReelcastSetMaxRecordingMinutesLength", EntryAddress(&ReelcastSetMaxRecordingMinutesLength)},
    {"ReelcastSetLowMemoryDevice", EntryAddress(&ReelcastSetLowMemoryDevice)},
    {"ReelcastSetDisableSingleCoreDevices", EntryAddress(&ReelcastSetDisableSingleCoreDevices)},
    {"ReelcastIsSupported", EntryAddress(&ReelcastIsSupported)},
    {"ReelcastIsSingleCoreDevice", EntryAddress(&ReelcastIsSingleCoreDevice)},
    {"ReelcastGetUserInterfaceIdiom", EntryAddress(&ReelcastGetUserInterfaceIdiom)},
    {"ReelcastFaceCamIsVideoRecordingSupported", EntryAddress(&ReelcastFaceCamIsVideoRecordingSupported)},
    {"ReelcastFaceCamIsAudioRecordingSupported", EntryAddress(&ReelcastFaceCamIsAudioRecordingSupported)},
    {"ReelcastFaceCamIsHeadphonesPluggedIn", EntryAddress(&ReelcastFaceCamIsHeadphonesPluggedIn)},
    {"ReelcastFaceCamIsSessionRunning", EntryAddress(&ReelcastFaceCamIsSessionRunning)},
    {"ReelcastFaceCamIsRecordingPermissionGranted", EntryAddress(&ReelcastFaceCamIsRecordingPermissionGranted)},
    {"ReelcastFaceCamAudioPeakLevel", EntryAddress(&ReelcastFaceCamAudioPeakLevel)},
    {"ReelcastFaceCamAudioPowerLevel", EntryAddress(&ReelcastFaceCamAudioPowerLevel)},
    {"ReelcastFaceCamSetMonitorAudioLevels", EntryAddress(&ReelcastFaceCamSetMonitorAudioLevels)},
    {"ReelcastFaceCamSetAudioOnly", EntryAddress(&ReelcastFaceCamSetAudioOnly)},
    {"ReelcastFaceCamSetPreviewVisible", EntryAddress(&ReelcastFaceCamSetPreviewVisible)},
    {"ReelcastFaceCamSetPreviewScaleRetina", EntryAddress(&ReelcastFaceCamSetPreviewScaleRetina)},
    {"ReelcastFaceCamSetPreviewSideWidth", EntryAddress(&ReelcastFaceCamSetPreviewSideWidth)},
    {"ReelcastFaceCamSetPreviewBorderWidth", EntryAddress(&ReelcastFaceCamSetPreviewBorderWidth)},
    {"ReelcastFaceCamSetPreviewPositionX", EntryAddress(&ReelcastFaceCamSetPreviewPositionX)},
    {"ReelcastFaceCamSetPreviewPositionY", EntryAddress(&ReelcastFaceCamSetPreviewPositionY)},
    {"ReelcastFaceCamSetPreviewBorderColor", EntryAddress(&ReelcastFaceCamSetPreviewBorderColor)},
    {"ReelcastFaceCamSetPreviewOrigin", EntryAddress(&ReelcastFaceCamSetPreviewOrigin)},
    {"ReelcastFaceCamSetTargetTextureId", EntryAddress(&ReelcastFaceCamSetTargetTextureId)},
    {"ReelcastFaceCamSetTargetTextureWidth", EntryAddress(&ReelcastFaceCamSetTargetTextureWidth)},
    {"ReelcastFaceCamSetTargetTextureHeight", EntryAddress(&ReelcastFaceCamSetTargetTextureHeight)},
    {"ReelcastFaceCamStartSession", EntryAddress(&ReelcastFaceCamStartSession)},
    {"ReelcastFaceCamRequestRecordingPermission", EntryAddress(&ReelcastFaceCamRequestRecordingPermission)},
    {"ReelcastFaceCamStopSession", EntryAddress(&ReelcastFaceCamStopSession)},
    {"ReelcastSetThumbnailWidth", EntryAddress(&ReelcastSetThumbnailWidth)},
    {"ReelcastSetThumbnailTargetTextureId", EntryAddress(&ReelcastSetThumbnailTargetTextureId)},
    {"ReelcastSetThumbnailTargetTextureWidth", EntryAddress(&ReelcastSetThumbnailTargetTextureWidth)},
    {"ReelcastSetThumbnailTargetTextureHeight", EntryAddress(&ReelcastSetThumbnailTargetTextureHeight)},
    {"ReelcastTakeThumbnail", EntryAddress(&ReelcastTakeThumbnail)},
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

// Returns the one shared set of hooks, by reference so that the shell can assign to it. Both
// pointers start null, and a hook assigned after RegisterAotModules has run receives nothing
// unless that function is called again.
ScriptingRegistrationHooks& GetScriptingRegistrationHooks()
{
    // A static inside the function is built at the first call, so the hooks can be filled even
    // from another file's static initialiser.
    static ScriptingRegistrationHooks hooks;
    return hooks;
}

// Until RegisterAotModules runs, a reader sees the defaults, aheadOfTimeOnly false and
// directScriptCalls true; that function reverses both. Code that depends on the switches must
// therefore read them afterwards.
ScriptingRuntimeSwitches& GetScriptingRuntimeSwitches()
{
    static ScriptingRuntimeSwitches switches;
    return switches;
}

// The count is an output only, and whatever it held before is overwritten. The returned table is
// static, so the caller must not free it. Rows with a null moduleInfo are included, so a caller
// has to test for them as RegisterAotModules does.
const AotModuleEntry* GetAotModuleList(size_t& count)
{
    // Derived from the table, so a new row needs no change here. With 8-byte pointers a row takes
    // 16 bytes, and 176 / 16 gives 11 modules.
    count = sizeof(kAotModules) / sizeof(kAotModules[0]);
    return kAotModules;
}

// Works like GetAotModuleList: the table stays owned by this code, and the order is the one in
// which the symbols are registered.
const NativeEntry* GetNativeEntryList(size_t& count)
{
    // Two pointers make a row, so with 8-byte pointers 1760 / 16 gives the table's 110 entries.
    count = sizeof(kNativeEntries) / sizeof(kNativeEntries[0]);
    return kNativeEntries;
}

// Nothing guards against a second run, which would set the switches again and pass every usable
// row to the hooks once more. The hooks return nothing, so a registration that fails inside one
// cannot be reported or stop the loop.
void RegisterAotModules()
{
    // Assigned unconditionally, so a value set earlier is lost; code that wants the gyroscope has
    // to set the flag after this call.
    GyroscopeAllowed = false;
    ScriptingRuntimeSwitches& switches = GetScriptingRuntimeSwitches();
    // Both switches are set before the first hook is called, so a hook that reads them already
    // sees the final values.
    switches.aheadOfTimeOnly = true;
    switches.directScriptCalls = false;

    // A reference, not a copy: each pointer is tested once before its loop but read again for
    // every row, so a hook must not clear itself while the loop runs.
    const ScriptingRegistrationHooks& hooks = GetScriptingRegistrationHooks();
    // The two hooks are independent: with only registerNativeSymbol set, the modules are skipped
    // and the native entries still go through. Every module row is null in the present table, so
    // even a filled registerAotModule hook is not called. A row given a real record is passed on
    // with no change here, and the hook receives the record alone, without the row's name.
    if (hooks.registerAotModule != nullptr)
        for (const AotModuleEntry& module : kAotModules)
            if (module.moduleInfo != nullptr)
                hooks.registerAotModule(module.moduleInfo);
    // Modules go before native symbols. The names are string literals, which live as long as the
    // process, so the runtime may keep the pointers without copying the text. A row with a null
    // function is left out entirely, so its name never reaches the runtime.
    if (hooks.registerNativeSymbol != nullptr)
        for (const NativeEntry& entry : kNativeEntries)
            if (entry.function != nullptr)
                hooks.registerNativeSymbol(entry.name, entry.function);
}

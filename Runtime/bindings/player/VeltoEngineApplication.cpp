/*
 * Implements the managed Application class: each function converts the script's arguments, asks
 * the engine part in charge and converts the answer back. State lives in those parts, such as the
 * input manager's quit flag, the build and player settings and the preload manager. Several
 * features that this player lacks answer with fixed values. One path runs the other way: once a
 * script has set a log callback, log entries come in from the log core and are passed to a managed
 * method.
 */
#include "Runtime/bindings/player/VeltoEngineApplication.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/player/screenshot/ScreenshotRequest.h"
#include "Runtime/bindings/platform/ScriptShellServices.h"
#include "Runtime/bindings/objects/VeltoEngineAsyncOperation.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/VersionNumber.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/platform/ios/device/InternetReachability.h"
#include "Runtime/platform/ios/device/SystemLanguage.h"
#include "Runtime/platform/ios/app/UserAuthorizationManager.h"
#include "Runtime/player/levels/LevelFiles.h"
#include "Runtime/player/levels/LevelLoadState.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/PlayerSettings.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int kPlatformIPhonePlayer = 8;

// Without build settings the count is 0, which also makes every level index invalid in the
// functions that test one.
int LevelCount()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr ? build->GetLevelCount() : 0;
}

bool IsBuildLevelIndex(int index)
{
    // With three levels the indices 0 to 2 pass, while -1 and 3 do not.
    return index >= 0 && index < LevelCount();
}

/// The folder, made with its parents when missing; "" when there is none.
std::string EnsureFolder(const std::string& folder)
{
    // The empty test comes first so that no folder is ever made from an empty path. A folder that
    // cannot be made is reported as "", so a caller never gets a path that failed here.
    if (folder.empty() || !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}

// Only raises a flag on the input manager and returns, so the script goes on running and
// CancelQuit can lower the flag again. Without an input manager the request is lost.
void Application_Quit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->m_ShouldQuit = true;
}

void Application_CancelQuit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->m_ShouldQuit = false;
}

int Application_get_loadedLevel()
{
    return GetLoadedLevel();
}

MonoString* Application_get_loadedLevelName()
{
    return CreateScriptingStringFromStdString(GetLoadedLevelName());
}

// Serves synchronous and asynchronous, replacing and additive loads alike. Name and index are
// first resolved to the level file, its shared assets file and a build index; these go into a
// preload operation, whose managed wrapper is what the script can wait on.
MonoObject* Application_LoadLevelAsync(MonoString* name, int index, MonoBoolean additive,
                                       MonoBoolean mustCompleteNextFrame)
{
    std::string levelFile;
    std::string sharedAssetsFile;
    // Filled in by the resolution together with the two file names; none of the three is used when
    // that fails.
    int resolvedIndex = -1;
    // The failure is reported by the resolution; the script gets null.
    if (!ResolveLevelFiles(ScriptingStringToStdString(name), index, levelFile, sharedAssetsFile, resolvedIndex))
        return nullptr;
    // The additive flag only picks the kind of load, and mustCompleteNextFrame is passed through
    // to the operation.
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel(levelFile, sharedAssetsFile, resolvedIndex,
                                         additive != 0 ? kLoadAdditiveLevel : kLoadLevel, mustCompleteNextFrame != 0);
    return CreateScriptingAsyncOperation(operation);
}

MonoBoolean Application_get_isLoadingLevel()
{
    return IsLoadingLevel();
}

int Application_get_levelCount()
{
    return LevelCount();
}

// The name is ignored: any name, even an unknown one, reports full progress, whereas the index
// version below checks its argument.
float Application_GetStreamProgressForLevelByName(MonoString*)
{
    return 1.0f;
}

// There is no partial progress: with three levels, index 2 gives 1.0 and index 3 gives 0.0.
float Application_GetStreamProgressForLevel(int index)
{
    return IsBuildLevelIndex(index) ? 1.0f : 0.0f;
}

// Nothing is counted as streamed in this player, so the figure stays 0.
int Application_get_streamedBytes()
{
    return 0;
}

MonoBoolean Application_CanStreamedLevelBeLoadedByName(MonoString* name)
{
    const std::string level = ScriptingStringToStdString(name);
    const BuildSettings* build = GetBuildSettingsPtr();
    // A level can come from the build's list or from elsewhere as a streamed level. The second
    // test also runs when there are no build settings, so streamed levels are still found then.
    return (build != nullptr && build->GetLevelIndex(level) >= 0) || IsStreamedLevelAvailable(level);
}

// An index can only name a level of the build; streamed levels outside that list are reachable by
// name alone.
MonoBoolean Application_CanStreamedLevelBeLoaded(int index)
{
    return IsBuildLevelIndex(index);
}

MonoBoolean Application_get_isPlaying()
{
    return IsGameRunning();
}

// Fixed, since this code runs in the player; get_isWebPlayer and get_platform are constants for
// the same reason.
MonoBoolean Application_get_isEditor()
{
    return false;
}

MonoBoolean Application_get_isWebPlayer()
{
    return false;
}

int Application_get_platform()
{
    return kPlatformIPhonePlayer;
}

// Only files a request with the screenshot code; the file name is passed on as the script gave it.
void Application_CaptureScreenshot(MonoString* fileName, int superSize)
{
    RequestScreenshot(ScriptingStringToStdString(fileName), superSize);
}

MonoBoolean Application_get_runInBackground()
{
    return GetRunInBackground();
}

void Application_set_runInBackground(MonoBoolean runInBackground)
{
    SetRunInBackground(runInBackground != 0);
}

void Application_DontDestroyOnLoad(MonoObject* target)
{
    // A null or destroyed object is ignored.
    if (Object* object = ScriptingObjectToObject<Object>(target))
        KeepObjectAcrossLoads(object);
}

// The base for two script paths: dataPath is this folder in the application bundle, and
// streamingAssetsPath is its "Raw" subfolder. Neither is created here, unlike the documents and
// caches folders below.
std::string DataPath()
{
    return JoinPath(GetApplicationBundlePath(), "Data");
}

MonoString* Application_get_dataPath()
{
    return CreateScriptingStringFromStdString(DataPath());
}

MonoString* Application_get_streamingAssetsPath()
{
    return CreateScriptingStringFromStdString(JoinPath(DataPath(), "Raw"));
}

// Reading the property has a side effect: the folder is created if missing, so a script can write
// to the path at once. An empty string means that there is no usable folder.
MonoString* Application_get_persistentDataPath()
{
    return CreateScriptingStringFromStdString(EnsureFolder(GetDocumentsFolder()));
}

MonoString* Application_get_temporaryCachePath()
{
    return CreateScriptingStringFromStdString(EnsureFolder(GetCachesFolder()));
}

// This and absoluteURL come from the player settings and are empty, not null, when those are not
// there.
MonoString* Application_get_srcValue()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return CreateScriptingStringFromStdString(settings != nullptr ? settings->m_SrcValue : std::string());
}

MonoString* Application_get_absoluteURL()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return CreateScriptingStringFromStdString(settings != nullptr ? settings->m_AbsoluteURL : std::string());
}

// No web page is there to run the script, so its text is only logged: "foo()" appears as "External
// Call: foo()". The text is a format argument, not the format, so percent signs in it do no harm.
void Application_Internal_ExternalCall(MonoString* script)
{
    LogString(FormatString("External Call: %s", ScriptingStringToStdString(script).c_str()));
}

MonoString* Application_get_veltoVersion()
{
    return CreateScriptingString(kVeltoVersionText);
}

// The number stored in the build settings, not one worked out from kVeltoVersionText; 0 without
// build settings. GetNumericVeltoVersion is the one that converts a text.
int Application_GetBuildVeltoVersion()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr ? static_cast<int>(build->m_NumericVersion) : 0;
}

int Application_GetNumericVeltoVersion(MonoString* version)
{
    return static_cast<int>(GetNumericVersion(ScriptingStringToStdString(version).c_str()));
}

// Web security does not apply to this player: it reads as off, and the host URL that goes with it
// is empty.
MonoBoolean Application_get_webSecurityEnabled()
{
    return false;
}

MonoString* Application_get_webSecurityHostUrl()
{
    return CreateScriptingString("");
}

void Application_OpenURL(MonoString* url)
{
    ShellOpenURL(ScriptingStringToStdString(url));
}

void Application_CommitSuicide(int mode)
{
    // Modes 0 and 2 end the process at once, 0 after a console line. Mode 1 reports an internal
    // error and lets the call return, and any other mode does nothing.
    switch (mode)
    {
    case 0:
        PrintConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        // No break is needed, as abort does not return; the same holds for mode 2.
        std::abort();
    case 1:
        VELTO_REPORT("Intentionally caused fatal error", kLogModeInternalError, 0);
        break;
    case 2:
        std::abort();
    default:
        break;
    }
}

int Application_get_targetFrameRate()
{
    return GetTargetFrameRate();
}

void Application_set_targetFrameRate(int framesPerSecond)
{
    SetTargetFrameRate(framesPerSecond);
}

int Application_get_systemLanguage()
{
    return GetCurrentSystemLanguage();
}

/// The log core's callback while a script's log callback is registered.
void DispatchLogEntryToScripts(const char* message, const char* stackTrace, int logType)
{
    // Log entries can arrive before scripting is up, so a missing manager or a runtime not yet
    // initialized drops the entry for scripts instead of calling into Mono.
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr || !IsMonoRuntimeInitialized())
        return;
    // Looked up from the common classes for each entry; without the managed method there is nobody
    // to tell.
    ScriptingMethod* method = manager->GetCommonClasses().callLogCallback;
    if (method == nullptr)
        return;
    // A threaded callback may come from a thread the runtime does not know.
    ScopedScriptingThreadAttach attach(mono_get_root_domain());
    // Attaching can fail, and managed code must not run on a thread that the runtime does not
    // know, so the entry is then dropped. The attach object has to live until after Invoke, which
    // is why it sits at function scope.
    if (!IsCurrentThreadAttachedToScripting())
        return;
    // The arguments are added in the managed method's parameter order: message, stack trace, log
    // type.
    ScriptingInvocation invocation(method);
    invocation.arguments.AddString(message);
    invocation.arguments.AddString(stackTrace);
    invocation.arguments.AddInt(logType);
    invocation.Invoke();
}

// Installs or removes the dispatcher above as the log core's single hook argument: null means that
// entries no longer go to scripts. The threaded flag is handed on, and with it the dispatcher may
// run off the main thread.
void Application_SetLogCallbackDefined(MonoBoolean defined, MonoBoolean threaded)
{
    SetConsoleLogHook(defined != 0 ? &DispatchLogEntryToScripts : nullptr, threaded != 0);
}

int Application_get_backgroundLoadingPriority()
{
    return GetPreloadManager().GetThreadPriority();
}

void Application_set_backgroundLoadingPriority(int priority)
{
    // The script's number must be a valid ThreadPriority value, as the cast does not check it.
    GetPreloadManager().SetThreadPriority(static_cast<ThreadPriority>(priority));
}

int Application_get_internetReachability()
{
    return GetInternetReachability();
}

// Returns at once with a wrapper around the manager's operation; the user's answer comes later,
// and HasUserAuthorization can then be asked with the same mode.
MonoObject* Application_RequestUserAuthorization(int mode)
{
    return CreateScriptingAsyncOperation(GetUserAuthorizationManager().RequestUserAuthorization(mode));
}

MonoBoolean Application_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization(mode);
}

// Gives the answer to the manager that holds the request, along with whether it should be
// remembered.
void Application_ReplyToUserAuthorizationRequest(MonoBoolean reply, MonoBoolean remember)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply != 0, remember != 0);
}

// Tells scripts which modes the manager currently has on request.
int Application_GetUserAuthorizationRequestMode_Internal()
{
    return GetUserAuthorizationManager().GetRequestedModes();
}
} // namespace

void RegisterApplicationInternalCalls(InternalCallRegistrar registrar)
{
// One word makes both names: Quit binds "VeltoEngine.Application::Quit" to Application_Quit. The
// name is only text to the managed side, so the compiler catches a missing function but not a
// managed name that differs.
#define VELTO_APPLICATION_CALL(member) \
    registrar("VeltoEngine.Application::" #member, ToInternalCallFunction(&Application_##member))
    VELTO_APPLICATION_CALL(Quit);
    VELTO_APPLICATION_CALL(CancelQuit);
    VELTO_APPLICATION_CALL(get_loadedLevel);
    VELTO_APPLICATION_CALL(get_loadedLevelName);
    VELTO_APPLICATION_CALL(LoadLevelAsync);
    VELTO_APPLICATION_CALL(get_isLoadingLevel);
    VELTO_APPLICATION_CALL(get_levelCount);
    VELTO_APPLICATION_CALL(GetStreamProgressForLevelByName);
    VELTO_APPLICATION_CALL(GetStreamProgressForLevel);
    VELTO_APPLICATION_CALL(get_streamedBytes);
    VELTO_APPLICATION_CALL(CanStreamedLevelBeLoadedByName);
    VELTO_APPLICATION_CALL(CanStreamedLevelBeLoaded);
    VELTO_APPLICATION_CALL(get_isPlaying);
    VELTO_APPLICATION_CALL(get_isEditor);
    VELTO_APPLICATION_CALL(get_isWebPlayer);
    VELTO_APPLICATION_CALL(get_platform);
    VELTO_APPLICATION_CALL(CaptureScreenshot);
    VELTO_APPLICATION_CALL(get_runInBackground);
    VELTO_APPLICATION_CALL(set_runInBackground);
    VELTO_APPLICATION_CALL(DontDestroyOnLoad);
    VELTO_APPLICATION_CALL(get_dataPath);
    VELTO_APPLICATION_CALL(get_streamingAssetsPath);
    VELTO_APPLICATION_CALL(get_persistentDataPath);
    VELTO_APPLICATION_CALL(get_temporaryCachePath);
    VELTO_APPLICATION_CALL(get_srcValue);
    VELTO_APPLICATION_CALL(get_absoluteURL);
    VELTO_APPLICATION_CALL(Internal_ExternalCall);
    VELTO_APPLICATION_CALL(get_veltoVersion);
    VELTO_APPLICATION_CALL(GetBuildVeltoVersion);
    VELTO_APPLICATION_CALL(GetNumericVeltoVersion);
    VELTO_APPLICATION_CALL(get_webSecurityEnabled);
    VELTO_APPLICATION_CALL(get_webSecurityHostUrl);
    VELTO_APPLICATION_CALL(OpenURL);
    VELTO_APPLICATION_CALL(CommitSuicide);
    VELTO_APPLICATION_CALL(get_targetFrameRate);
    VELTO_APPLICATION_CALL(set_targetFrameRate);
    VELTO_APPLICATION_CALL(get_systemLanguage);
    VELTO_APPLICATION_CALL(SetLogCallbackDefined);
    VELTO_APPLICATION_CALL(get_backgroundLoadingPriority);
    VELTO_APPLICATION_CALL(set_backgroundLoadingPriority);
    VELTO_APPLICATION_CALL(get_internetReachability);
    VELTO_APPLICATION_CALL(RequestUserAuthorization);
    VELTO_APPLICATION_CALL(HasUserAuthorization);
    VELTO_APPLICATION_CALL(ReplyToUserAuthorizationRequest);
    VELTO_APPLICATION_CALL(GetUserAuthorizationRequestMode_Internal);
#undef VELTO_APPLICATION_CALL
}

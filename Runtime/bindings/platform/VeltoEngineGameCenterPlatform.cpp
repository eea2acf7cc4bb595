/*
 * Turns the internal calls of the managed GameCenterPlatform class into calls on the platform
 * layer's Game Center functions, converting texts and arrays on the way. State such as the user's
 * name is returned directly, while the Load calls return nothing: their results reach the scripts
 * through the answers object that InstallGameCenterScripting hands over. Every binding except the
 * banner switch goes through Context first, because those answers need the domain it records.
 */
#include "Runtime/bindings/platform/VeltoEngineGameCenterPlatform.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/VeltoEngineGameCenterAnswers.h"
#include "Runtime/platform/ios/gamecenter/GameCenterAchievements.h"
#include "Runtime/platform/ios/gamecenter/GameCenterContext.h"
#include "Runtime/platform/ios/gamecenter/GameCenterInstall.h"
#include "Runtime/platform/ios/gamecenter/GameCenterLeaderboards.h"
#include "Runtime/platform/ios/gamecenter/GameCenterPlayers.h"
#include "Runtime/platform/ios/gamecenter/GameCenterViews.h"

#include <string>
#include <vector>

namespace
{
// Does more than fetch the context: it records the current domain, which is the scripts' own
// during an internal call. An answer that comes on another thread could not find that domain by
// itself.
GameCenterContext& Context()
{
    RecordGameCenterScriptingDomain();
    return GetGameCenterContext();
}

void GameCenterPlatform_Internal_Authenticate()
{
    GameCenterAuthenticate(Context());
}

MonoBoolean GameCenterPlatform_Internal_Authenticated()
{
    return GameCenterIsAuthenticated(Context());
}

MonoString* GameCenterPlatform_Internal_UserName()
{
    return CreateScriptingStringFromStdString(GameCenterUserName(Context()));
}

MonoString* GameCenterPlatform_Internal_UserID()
{
    return CreateScriptingStringFromStdString(GameCenterUserID(Context()));
}

MonoBoolean GameCenterPlatform_Internal_Underage()
{
    return GameCenterUnderage(Context());
}

// Gives the scripts null when there is no picture or its texture is gone.
MonoObject* GameCenterPlatform_Internal_UserImage()
{
    return GameCenterImageToScripting(GameCenterUserImage(Context()));
}

void GameCenterPlatform_Internal_LoadFriends()
{
    GameCenterLoadFriends(Context());
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    // Called only for its side effect, here and in the bindings below that ignore its result.
    // Without it, a first request made through this binding would have its answer run in the root
    // domain.
    Context();
    GameCenterLoadAchievementDescriptions();
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    Context();
    GameCenterLoadAchievements();
}

void GameCenterPlatform_Internal_ReportProgress(MonoString* identifier, double progress)
{
    Context();
    // The identifier is copied into a std::string, so the request does not depend on managed
    // memory.
    GameCenterReportProgress(ScriptingStringToStdString(identifier), progress);
}

void GameCenterPlatform_Internal_ReportScore(int64_t score, MonoString* category)
{
    Context();
    GameCenterReportScore(score, ScriptingStringToStdString(category));
}

void GameCenterPlatform_Internal_LoadScores(MonoString* category)
{
    Context();
    GameCenterLoadScores(ScriptingStringToStdString(category));
}

void GameCenterPlatform_Internal_ShowAchievementsUI()
{
    Context();
    GameCenterShowAchievementsUI();
}

void GameCenterPlatform_Internal_ShowLeaderboardUI()
{
    Context();
    GameCenterShowLeaderboardUI();
}

void GameCenterPlatform_Internal_LoadUsers(MonoArray* userIDs)
{
    // Records the domain before the IDs are copied into native strings; the load then works on the
    // copy, whatever becomes of the managed array.
    Context();
    GameCenterLoadUsers(ScriptingStringArrayToVector(userIDs));
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    Context();
    GameCenterResetAllAchievements();
}

// The one binding that skips Context, so calling it does not record the scripts' domain.
void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(MonoBoolean value)
{
    GameCenterSetShowDefaultAchievementBanner(value != 0);
}

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(MonoString* category, int timeScope)
{
    Context();
    GameCenterShowSpecificLeaderboardUI(ScriptingStringToStdString(category), timeScope);
}
} // namespace

void RegisterGameCenterPlatformInternalCalls(InternalCallRegistrar registrar)
{
// The member token forms both names: Internal_LoadUsers pairs the managed method of that name with
// GameCenterPlatform_Internal_LoadUsers. A token without a matching function does not compile.
#define VELTO_GAMECENTER_CALL(member)                                                                  \
    registrar("VeltoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" #member, \
              ToInternalCallFunction(&GameCenterPlatform_##member))
    VELTO_GAMECENTER_CALL(Internal_Authenticate);
    VELTO_GAMECENTER_CALL(Internal_Authenticated);
    VELTO_GAMECENTER_CALL(Internal_UserName);
    VELTO_GAMECENTER_CALL(Internal_UserID);
    VELTO_GAMECENTER_CALL(Internal_Underage);
    VELTO_GAMECENTER_CALL(Internal_UserImage);
    VELTO_GAMECENTER_CALL(Internal_LoadFriends);
    VELTO_GAMECENTER_CALL(Internal_LoadAchievementDescriptions);
    VELTO_GAMECENTER_CALL(Internal_LoadAchievements);
    VELTO_GAMECENTER_CALL(Internal_ReportProgress);
    VELTO_GAMECENTER_CALL(Internal_ReportScore);
    VELTO_GAMECENTER_CALL(Internal_LoadScores);
    VELTO_GAMECENTER_CALL(Internal_ShowAchievementsUI);
    VELTO_GAMECENTER_CALL(Internal_ShowLeaderboardUI);
    VELTO_GAMECENTER_CALL(Internal_LoadUsers);
    VELTO_GAMECENTER_CALL(Internal_ResetAllAchievements);
    VELTO_GAMECENTER_CALL(Internal_ShowDefaultAchievementBanner);
    VELTO_GAMECENTER_CALL(Internal_ShowSpecificLeaderboardUI);
#undef VELTO_GAMECENTER_CALL
}

// The answers object is a function-local static, so the pointer handed over stays valid until the
// program exits.
void InstallGameCenterScripting()
{
    InstallGameCenterPlatform(&GetManagedGameCenterAnswers());
}

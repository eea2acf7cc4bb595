/*
 * Hands the scripting side's answers to the platform and hooks the callback queue's delivery into
 * the player loop.
 */
#include "Runtime/platform/ios/gamecenter/GameCenterInstall.h"

#include "Runtime/platform/ios/gamecenter/GameCenterCallbackQueue.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

void InstallGameCenterPlatform(GameCenterScriptAnswers* answers)
{
    SetGameCenterScriptAnswers(answers);
    GetPlayerSubsystemHooks().processGameCenterCallbacks = &ProcessGameCenterCallbacks;
}

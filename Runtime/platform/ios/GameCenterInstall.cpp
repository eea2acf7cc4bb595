/*
 * Registers the script side's Game Center answers first, then hooks the callback processing into
 * the player's subsystem hooks.
 */
#include "Runtime/platform/ios/GameCenterInstall.h"

#include "Runtime/platform/ios/GameCenterCallbackQueue.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

void InstallGameCenterPlatform(GameCenterScriptAnswers* answers)
{
    SetGameCenterScriptAnswers(answers);
    GetPlayerSubsystemHooks().processGameCenterCallbacks = &ProcessGameCenterCallbacks;
}

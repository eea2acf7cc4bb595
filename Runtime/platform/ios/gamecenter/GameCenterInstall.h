#pragma once
// Joins the Game Center social platform to the player: the loop's last step
// delivers one queued answer per frame, and the stand-in's scenario lines
// are taken. The scripting bindings call it with their answers.

#include "Runtime/platform/ios/gamecenter/GameCenterAnswers.h"

void InstallGameCenterPlatform(GameCenterScriptAnswers* answers);

#pragma once
// The internal calls of VeltoEngine.SocialPlatforms.GameCenter.GameCenterPlatform
// and GcLeaderboard over the engine's Game Center social platform, and the
// answers that platform gives scripts (static methods of GameCenterPlatform,
// instance methods of GcLeaderboard).

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterGameCenterPlatformInternalCalls(InternalCallRegistrar registrar);
void RegisterGcLeaderboardInternalCalls(InternalCallRegistrar registrar);

/// Installs the managed answers and the player loop's delivery of queued ones.
void InstallGameCenterScripting();

#pragma once
// The native entry points of the game's Game Center plug-in, bound by name
// from its script class. Each forwards to the shared GameCenter object,
// which answers through plug-in messages. Strings are UTF-8; a null name
// or ID reads as the empty string (a null leaderboard ID means the default
// leaderboard). Main thread.

#include <cstdint>

extern "C"
{
void authenticateLocalUser(const char* gameObjectName);
void showLeaderboard(const char* leaderboardId);
void resetAchievements();
void submitScore(int32_t score, const char* leaderboardId);
void submitAchievement(int32_t percent, const char* achievementId, bool showBanner);
void showAchievements();
}

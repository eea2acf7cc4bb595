#pragma once
// The native entry points of the game's Game Center plug-in, bound by name
// from its script class. Game Center is not part of this build yet: each
// entry says so in the log and answers nothing, so scripts simply get no
// reply. Strings are UTF-8; null is accepted. Main thread.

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

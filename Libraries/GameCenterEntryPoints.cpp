/*
 * Hands each C call to the shared GameCenter object, which the first call creates, after turning C
 * strings into std::string.
 */
#include "Libraries/GameCenterEntryPoints.h"

#include "Libraries/GameCenter.h"

#include <string>

namespace
{
// Building a std::string from a null pointer is undefined, so null is caught here.
std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

extern "C"
{
void authenticateLocalUser(const char* gameObjectName)
{
    GameCenter::ShareGameCenter().AuthenticateLocalUserWithGameObject(Text(gameObjectName));
}

void showLeaderboard(const char* leaderboardId)
{
    // Passed on as a bare pointer, because ShowLeaderboard tells null from an empty ID.
    GameCenter::ShareGameCenter().ShowLeaderboard(leaderboardId);
}

void resetAchievements()
{
    GameCenter::ShareGameCenter().ResetAchievements();
}

void submitScore(int32_t score, const char* leaderboardId)
{
    GameCenter::ShareGameCenter().SubmitScore(score, Text(leaderboardId));
}

// The script side gives the percentage first, SubmitAchievement takes the ID first.
void submitAchievement(int32_t percent, const char* achievementId, bool showBanner)
{
    GameCenter::ShareGameCenter().SubmitAchievement(Text(achievementId), percent, showBanner);
}

void showAchievements()
{
    GameCenter::ShareGameCenter().ShowAchievements();
}
}

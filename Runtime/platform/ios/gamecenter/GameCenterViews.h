#pragma once
// The Game Center views of the social platform, shown modally over the
// application's root view controller. Each view's wrapper lives from its
// creation until the person closes the view.

#include <string>

void GameCenterShowAchievementsUI();
/// The default leaderboard, neither category nor time scope applied.
void GameCenterShowLeaderboardUI();
void GameCenterShowSpecificLeaderboardUI(const std::string& category, int timeScope);

#pragma once
// Achievements of the Game Center social platform: their descriptions with
// images, the local player's achievements, progress reports and the reset.
// Progress is compared with a cache of the player's achievements, filled by
// the first load or report; a reset empties the cache, so reports after it
// count from zero again.

#include <cstddef>
#include <string>

void GameCenterLoadAchievementDescriptions();
void GameCenterLoadAchievements();
void GameCenterReportProgress(const std::string& identifier, double percent);
void GameCenterResetAllAchievements();
/// Whether achievements created from now on show the completion banner.
void GameCenterSetShowDefaultAchievementBanner(bool show);

/// False until achievements were loaded, and again after a reset.
bool HasGameCenterAchievementCache();
size_t GetGameCenterAchievementCacheCount();
/// The cached percent of an achievement; -1 when it is not cached.
double GetGameCenterCachedPercent(const std::string& identifier);
/// Forgets the cache and the banner flag (tests).
void ResetGameCenterAchievementsForTests();

#pragma once
// Scores and leaderboards of the Game Center social platform: score reports,
// the platform's top-score load, and the native handle behind each managed
// GcLeaderboard. Handles are handed to scripts as plain pointers, so every
// use checks the pointer against the handles alive first.

#include "Runtime/platform/ios/gamecenter/GameCenterAnswers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HostGameKit
{
class Leaderboard;
}

void GameCenterReportScore(int64_t score, const std::string& category);
/// The single top all-time score of the category.
void GameCenterLoadScores(const std::string& category);

struct GcLeaderboardHandle
{
    std::shared_ptr<HostGameKit::Leaderboard> leaderboard;
    /// The managed GcLeaderboard the answers go to.
    std::shared_ptr<GameCenterLeaderboardTarget> target;
};

/// A handle with a new leaderboard (of those players only, when given): a
/// value of the engine's handle table, which scripts keep in place of a pointer.
void* CreateGcLeaderboardHandle(std::shared_ptr<GameCenterLeaderboardTarget> target);
void* CreateGcLeaderboardHandleForPlayers(std::shared_ptr<GameCenterLeaderboardTarget> target,
                                          const std::vector<std::string>& playerIDs);
/// The leaderboard of a handle made above and not released; null for any other value.
GcLeaderboardHandle* ResolveGcLeaderboardHandle(const void* handle);
void GcLeaderboardHandleLoadScores(GcLeaderboardHandle& handle, const std::string& category, int64_t rangeLocation,
                                   int64_t rangeLength, int playerScope, int timeScope);
bool GcLeaderboardHandleIsLoading(const GcLeaderboardHandle& handle);
/// Frees the handle; a load still running finishes for its target. Any
/// other value is refused quietly.
void ReleaseGcLeaderboardHandle(const void* handle);
size_t GetLiveGcLeaderboardHandleCount();

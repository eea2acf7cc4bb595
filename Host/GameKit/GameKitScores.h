#pragma once
// Scores and leaderboards of the stand-in. The store keeps each player's
// best score per category; a leaderboard ranks them from the highest, and
// answers the slice its range asks for (the range starts at 1).

#include "Host/GameKit/GameKitError.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HostGameKit
{
enum TimeScope
{
    kTimeScopeToday = 0,
    kTimeScopeWeek = 1,
    kTimeScopeAllTime = 2,
};

enum PlayerScope
{
    kPlayerScopeGlobal = 0,
    kPlayerScopeFriendsOnly = 1,
};

struct Range
{
    int64_t location = 1;
    int64_t length = 25;
};

class Score
{
public:
    Score() = default;
    /// A score of the local player for the category (initWithCategory:).
    explicit Score(std::string category_);

    std::string category;
    int64_t value = 0;
    /// Seconds since 1970.
    int64_t date = 0;
    std::string formattedValue;
    std::string playerID;
    int rank = 0;

    /// Keeps the score when it beats the player's best of the category.
    void Report(std::function<void(ErrorPtr error)> completion) const;
};

class Leaderboard : public std::enable_shared_from_this<Leaderboard>
{
public:
    Leaderboard() = default;
    /// A leaderboard of only these players (initWithPlayerIDs:).
    explicit Leaderboard(std::vector<std::string> playerIDs);

    std::string category;
    int timeScope = kTimeScopeAllTime;
    int playerScope = kPlayerScopeGlobal;
    Range range;

    /// True from LoadScores until its completion has run.
    bool IsLoading() const { return m_Loading.load(); }
    /// What the last load found (kept for the leaderboard's lifetime).
    std::optional<Score> GetLocalPlayerScore() const;
    int64_t GetMaxRange() const;
    /// Empty when the category has no title (the platform's nil).
    std::string GetTitle() const;

    /// The leaderboard stays alive until the completion has run.
    void LoadScores(std::function<void(std::vector<Score> scores, ErrorPtr error)> completion);

private:
    std::vector<std::string> m_PlayerIDs;
    std::atomic<bool> m_Loading{false};
    // Written by the load before its completion, read after it.
    std::optional<Score> m_LocalPlayerScore;
    int64_t m_MaxRange = 0;
    std::string m_Title;
};
} // namespace HostGameKit

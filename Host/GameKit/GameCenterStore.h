#pragma once
// What the Game Center stand-in knows: the local player, the other players
// (friends among them, each with an optional photo file), the best score of
// each player per leaderboard, the local player's achievements and the
// game's achievement descriptions. It is kept as one JSON file in the
// sandbox ("Library/GameCenter/GameCenter.json"); photos and achievement
// images are PNG files beside it, named by the records.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace HostGameKit
{
struct PlayerRecord
{
    std::string playerID;
    std::string alias;
    std::string displayName;
    bool isFriend = false;
    /// A PNG file name inside the store's folder; empty for none.
    std::string photo;
};

struct LocalPlayerRecord
{
    std::string playerID = "G:1000";
    std::string alias = "LocalPlayer";
    std::string displayName = "Local Player";
    bool underage = false;
    std::string photo;
};

struct ScoreRecord
{
    std::string category;
    std::string playerID;
    int64_t value = 0;
    /// Seconds since 1970.
    int64_t date = 0;
};

struct AchievementRecord
{
    std::string identifier;
    double percentComplete = 0.0;
    bool hidden = false;
    int64_t lastReportedDate = 0;
};

struct AchievementDescriptionRecord
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;
    /// A PNG file name inside the store's folder; empty for none.
    std::string image;
};

struct GameCenterStore
{
    LocalPlayerRecord localPlayer;
    std::vector<PlayerRecord> players;
    std::vector<ScoreRecord> scores;
    std::vector<AchievementRecord> achievements;
    std::vector<AchievementDescriptionRecord> descriptions;
    /// Leaderboard titles by category.
    std::map<std::string, std::string> leaderboardTitles;

    const PlayerRecord* FindPlayer(const std::string& playerID) const;
    AchievementRecord* FindAchievement(const std::string& identifier);
};

/// Reads the store; false with the reason when the file exists but cannot be
/// read or is not a store (the store is then left as it was). A missing file
/// gives an empty store and true.
bool ReadGameCenterStore(const std::string& path, GameCenterStore& store, std::string& error);
/// Writes it whole (through a temporary file, so a failed write leaves the old one).
bool WriteGameCenterStore(const std::string& path, const GameCenterStore& store, std::string& error);
} // namespace HostGameKit

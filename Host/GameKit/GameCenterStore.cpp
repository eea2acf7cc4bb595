#include "Host/GameKit/GameCenterStore.h"

#include "Host/Foundation/AtomicFile.h"
#include "Host/Foundation/JSONNestingLimit.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace HostGameKit
{
namespace
{
using nlohmann::json;

template <class T>
void Read(const json& object, const char* key, T& value)
{
    auto found = object.find(key);
    if (found != object.end() && !found->is_null())
        value = found->get<T>();
}

PlayerRecord PlayerFromJson(const json& j)
{
    PlayerRecord p;
    Read(j, "playerID", p.playerID);
    Read(j, "alias", p.alias);
    Read(j, "displayName", p.displayName);
    Read(j, "friend", p.isFriend);
    Read(j, "photo", p.photo);
    return p;
}

void StoreFromJson(const json& j, GameCenterStore& s)
{
    if (auto local = j.find("localPlayer"); local != j.end() && local->is_object())
    {
        Read(*local, "playerID", s.localPlayer.playerID);
        Read(*local, "alias", s.localPlayer.alias);
        Read(*local, "displayName", s.localPlayer.displayName);
        Read(*local, "underage", s.localPlayer.underage);
        Read(*local, "photo", s.localPlayer.photo);
    }
    for (const json& p : j.value("players", json::array()))
        s.players.push_back(PlayerFromJson(p));
    for (const json& e : j.value("scores", json::array()))
    {
        ScoreRecord r;
        Read(e, "category", r.category);
        Read(e, "playerID", r.playerID);
        Read(e, "value", r.value);
        Read(e, "date", r.date);
        s.scores.push_back(r);
    }
    for (const json& e : j.value("achievements", json::array()))
    {
        AchievementRecord r;
        Read(e, "identifier", r.identifier);
        Read(e, "percentComplete", r.percentComplete);
        Read(e, "hidden", r.hidden);
        Read(e, "lastReportedDate", r.lastReportedDate);
        s.achievements.push_back(r);
    }
    for (const json& e : j.value("descriptions", json::array()))
    {
        AchievementDescriptionRecord r;
        Read(e, "identifier", r.identifier);
        Read(e, "title", r.title);
        Read(e, "achievedDescription", r.achievedDescription);
        Read(e, "unachievedDescription", r.unachievedDescription);
        Read(e, "hidden", r.hidden);
        Read(e, "maximumPoints", r.maximumPoints);
        Read(e, "image", r.image);
        s.descriptions.push_back(r);
    }
    // Kept in a named value: items() refers to the object it walks.
    const json titles = j.value("leaderboardTitles", json::object());
    for (const auto& [category, title] : titles.items())
        s.leaderboardTitles[category] = title.get<std::string>();
}

json StoreToJson(const GameCenterStore& s)
{
    json j;
    j["localPlayer"] = {{"playerID", s.localPlayer.playerID}, {"alias", s.localPlayer.alias},
                        {"displayName", s.localPlayer.displayName}, {"underage", s.localPlayer.underage},
                        {"photo", s.localPlayer.photo}};
    j["players"] = json::array();
    for (const PlayerRecord& p : s.players)
        j["players"].push_back({{"playerID", p.playerID}, {"alias", p.alias}, {"displayName", p.displayName},
                                {"friend", p.isFriend}, {"photo", p.photo}});
    j["scores"] = json::array();
    for (const ScoreRecord& r : s.scores)
        j["scores"].push_back({{"category", r.category}, {"playerID", r.playerID}, {"value", r.value}, {"date", r.date}});
    j["achievements"] = json::array();
    for (const AchievementRecord& r : s.achievements)
        j["achievements"].push_back({{"identifier", r.identifier}, {"percentComplete", r.percentComplete},
                                     {"hidden", r.hidden}, {"lastReportedDate", r.lastReportedDate}});
    j["descriptions"] = json::array();
    for (const AchievementDescriptionRecord& r : s.descriptions)
        j["descriptions"].push_back({{"identifier", r.identifier}, {"title", r.title},
                                     {"achievedDescription", r.achievedDescription},
                                     {"unachievedDescription", r.unachievedDescription}, {"hidden", r.hidden},
                                     {"maximumPoints", r.maximumPoints}, {"image", r.image}});
    j["leaderboardTitles"] = s.leaderboardTitles;
    return j;
}
} // namespace

const PlayerRecord* GameCenterStore::FindPlayer(const std::string& playerID) const
{
    for (const PlayerRecord& player : players)
        if (player.playerID == playerID)
            return &player;
    return nullptr;
}

AchievementRecord* GameCenterStore::FindAchievement(const std::string& identifier)
{
    for (AchievementRecord& achievement : achievements)
        if (achievement.identifier == identifier)
            return &achievement;
    return nullptr;
}

bool ReadGameCenterStore(const std::string& path, GameCenterStore& store, std::string& error)
{
    // Left by writes killed midway; the store itself was never touched by them.
    HostFoundation::RemoveStaleAtomicTemporaries(path);
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
    {
        store = GameCenterStore();
        return true;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    // The readers below copy the store's arrays; a bounded depth keeps that shallow.
    if (std::string nesting; !HostFoundation::CheckJSONNesting(text.str(), nesting))
    {
        error = path + ": " + nesting;
        return false;
    }
    try
    {
        const json parsed = json::parse(text.str());
        if (!parsed.is_object())
        {
            error = path + " is not a Game Center store (not an object)";
            return false;
        }
        GameCenterStore read;
        StoreFromJson(parsed, read);
        store = std::move(read);
        return true;
    }
    catch (const json::exception& e)
    {
        error = path + ": " + e.what();
        return false;
    }
}

bool WriteGameCenterStore(const std::string& path, const GameCenterStore& store, std::string& error)
{
    std::string cause;
    if (!HostFoundation::WriteFileAtomically(path, StoreToJson(store).dump(2) + "\n", cause))
    {
        error = "cannot write " + path + ": " + cause;
        return false;
    }
    return true;
}
} // namespace HostGameKit

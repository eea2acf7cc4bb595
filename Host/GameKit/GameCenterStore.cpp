/*
 * Translates between the Game Center store and its JSON file. Reading checks the nesting, parses
 * the text, fills a fresh store through the Member, Record and Read helpers, and replaces the
 * caller's store only when all of it succeeded. Absent and null members keep their defaults, while
 * a member of the wrong kind refuses the whole file by exception, which ReadGameCenterStore turns
 * into false and a message. Writing builds the complete document again from the records and
 * replaces the file atomically.
 */
#include "Host/GameKit/GameCenterStore.h"

#include "Host/Foundation/AtomicFile.h"
#include "Host/Foundation/JSONNestingLimit.h"
#include "Host/Foundation/WholeFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace HostGameKit
{
namespace
{
using nlohmann::json;

// A member of another kind than the one written (an array where records
// belong, a number for a record) is a store this reader does not understand:
// refused whole, so that it is never written over.
struct WrongKind : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Gives a shared null value for an absent or null member. Looping over a null runs zero times, so
// callers can iterate the result without testing it. For other results the reference points into
// `object`, which must outlive it.
const json& Member(const json& object, const char* key, json::value_t kind)
{
    static const json kAbsent;
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return kAbsent;
    if (found->type() != kind)
        throw WrongKind(std::string("\"") + key + "\" is " + found->type_name());
    return *found;
}

// Checks an array's entry before its fields are read: Read finds no members in a number or a
// string, so without this such an entry would pass as a record full of defaults.
const json& Record(const json& entry, const char* list)
{
    if (!entry.is_object())
        throw WrongKind(std::string("an entry of \"") + list + "\" is " + entry.type_name());
    return entry;
}

// Whether an integer field can hold the number (a fraction is cut as before).
template <class T>
bool FitsInteger(const json& number)
{
    // Unsigned comes first because the library's integer test is true for unsigned numbers as
    // well. 9223372036854775808 read as int64_t would turn negative and seem to fit; compared as
    // unsigned it is refused.
    if (number.is_number_unsigned())
        return std::in_range<T>(number.get<uint64_t>());
    if (number.is_number_integer())
        return std::in_range<T>(number.get<int64_t>());
    const double value = number.get<double>();
    // The bound is one past the largest value, 2^31 for int and 2^63 for int64_t. A double holds
    // these powers of two exactly but not the largest int64_t, hence the strict comparison:
    // 2147483647.5 fits an int and is cut to 2147483647, while 2147483648.0 is refused.
    const double bound = std::ldexp(1.0, std::numeric_limits<T>::digits);
    return value >= (std::is_signed_v<T> ? -bound : 0.0) && value < bound;
}

// Leaves `value` alone when the key is absent or null, so the record's own default stands: a local
// player without an alias stays "LocalPlayer". A value of a type that cannot be converted throws
// the library's exception.
template <class T>
void Read(const json& object, const char* key, T& value)
{
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return;
    // The range must be checked before get, which converts without complaint and would store a
    // different number. Booleans and doubles skip the check.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
        if (found->is_number() && !FitsInteger<T>(*found))
            throw WrongKind(std::string("\"") + key + "\" is out of range");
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

// Appends to the lists in `s`, so it must be given a fresh store. It may throw halfway with `s`
// partly filled, which is why the caller passes a local one.
void StoreFromJson(const json& j, GameCenterStore& s)
{
    // A null stands for an absent member here, and then the defaults of LocalPlayerRecord remain.
    if (const json& local = Member(j, "localPlayer", json::value_t::object); local.is_object())
    {
        Read(local, "playerID", s.localPlayer.playerID);
        Read(local, "alias", s.localPlayer.alias);
        Read(local, "displayName", s.localPlayer.displayName);
        Read(local, "underage", s.localPlayer.underage);
        Read(local, "photo", s.localPlayer.photo);
    }
    for (const json& p : Member(j, "players", json::value_t::array))
        s.players.push_back(PlayerFromJson(Record(p, "players")));
    for (const json& entry : Member(j, "scores", json::value_t::array))
    {
        const json& e = Record(entry, "scores");
        ScoreRecord r;
        Read(e, "category", r.category);
        Read(e, "playerID", r.playerID);
        Read(e, "value", r.value);
        Read(e, "date", r.date);
        s.scores.push_back(r);
    }
    for (const json& entry : Member(j, "achievements", json::value_t::array))
    {
        const json& e = Record(entry, "achievements");
        AchievementRecord r;
        Read(e, "identifier", r.identifier);
        Read(e, "percentComplete", r.percentComplete);
        Read(e, "hidden", r.hidden);
        Read(e, "lastReportedDate", r.lastReportedDate);
        s.achievements.push_back(r);
    }
    for (const json& entry : Member(j, "descriptions", json::value_t::array))
    {
        const json& e = Record(entry, "descriptions");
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
    const json titles = Member(j, "leaderboardTitles", json::value_t::object);
    // Titles are converted directly and not through Read, so a null title refuses the file instead
    // of being skipped.
    for (const auto& [category, title] : titles.items())
        s.leaderboardTitles[category] = title.get<std::string>();
}

// Holds the same keys as StoreFromJson. The file is rebuilt from the records alone, so a field
// added to one function but not the other is lost at the next write or the next read.
json StoreToJson(const GameCenterStore& s)
{
    json j;
    j["localPlayer"] = {{"playerID", s.localPlayer.playerID}, {"alias", s.localPlayer.alias},
                        {"displayName", s.localPlayer.displayName}, {"underage", s.localPlayer.underage},
                        {"photo", s.localPlayer.photo}};
    // Each list is created before its loop, so an empty one is written as [] instead of being left
    // out.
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

// Searches the other players only, not the local player's record. The first match wins, and the
// pointer is invalid once `players` changes or the store it came from is gone.
const PlayerRecord* GameCenterStore::FindPlayer(const std::string& playerID) const
{
    for (const PlayerRecord& player : players)
        if (player.playerID == playerID)
            return &player;
    return nullptr;
}

// The pointer allows changing the record in place, but adding an achievement may move the vector's
// storage, so do not keep it across a push_back.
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
    // The overload with an error code is used because the throwing one would pass an exception
    // through a function that reports failure by its result.
    std::error_code ignored;
    if (!std::filesystem::exists(path, ignored))
    {
        // Reset to the defaults, so nothing from a file read earlier is carried over to the new
        // path.
        store = GameCenterStore();
        return true;
    }
    std::string text;
    if (const int readError = HostFoundation::ReadWholeFile(path, text); readError != 0)
    {
        error = "cannot read " + path + ": " + HostFoundation::DescribeReadFailure(readError);
        return false;
    }
    // The readers below copy the store's arrays; a bounded depth keeps that shallow.
    if (std::string nesting; !HostFoundation::CheckJSONNesting(text, nesting))
    {
        error = path + ": " + nesting;
        return false;
    }
    // Two unrelated kinds of exception can arise: the library's own, for bad syntax or an
    // unconvertible field, and WrongKind from the helpers above. Neither derives from the other,
    // so each needs its handler.
    try
    {
        const json parsed = json::parse(text);
        if (!parsed.is_object())
        {
            error = path + " is not a Game Center store (not an object)";
            return false;
        }
        // Filled apart from `store`: if the scores are good but a later description is not, the
        // caller's store must still be as it was.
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
    catch (const WrongKind& e)
    {
        error = path + ": " + e.what();
        return false;
    }
}

bool WriteGameCenterStore(const std::string& path, const GameCenterStore& store, std::string& error)
{
    std::string cause;
    // Indented by two spaces and ended with a newline, so the file can be read and edited by hand.
    if (!HostFoundation::WriteFileAtomically(path, StoreToJson(store).dump(2) + "\n", cause))
    {
        error = "cannot write " + path + ": " + cause;
        return false;
    }
    return true;
}
} // namespace HostGameKit

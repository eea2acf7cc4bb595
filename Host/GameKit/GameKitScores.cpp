/*
 * Keeps one best score per player and category in the service's store and ranks those records on
 * request. Score::Report and Leaderboard::LoadScores both queue a job with Complete, and the job
 * checks for an error before it uses the store. A leaderboard load filters a snapshot, sorts it,
 * remembers the local player's score, the total and the title, and passes on only the requested
 * ranks.
 */
#include "Host/GameKit/GameKitScores.h"

#include "Host/GameKit/GameCenterService.h"

#include <algorithm>

namespace HostGameKit
{
namespace
{
// The record has no rank, so the caller supplies it. The formatted value is plain digits without
// grouping: 12000 becomes "12000".
Score ScoreFromRecord(const ScoreRecord& record, int rank)
{
    Score score;
    score.category = record.category;
    score.value = record.value;
    score.date = record.date;
    score.formattedValue = std::to_string(record.value);
    score.playerID = record.playerID;
    score.rank = rank;
    return score;
}

// Gives how far back a scope reaches, or -1 for no limit, which is also the answer for unknown
// scope numbers. Today means the last 24 hours, not the calendar day.
int64_t ScopeSeconds(int timeScope)
{
    switch (timeScope)
    {
    case kTimeScopeToday: return 24 * 60 * 60;
    case kTimeScopeWeek: return 7 * 24 * 60 * 60;
    default: return -1;
    }
}
} // namespace

Score::Score(std::string category_) : category(std::move(category_)) {}

void Score::Report(std::function<void(ErrorPtr error)> completion) const
{
    const Score reported = *this;
    GameCenterService::Shared().Complete([reported, completion = std::move(completion)] {
        if (ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::ReportScore))
            return completion(error);
        const int64_t now = GameCenterService::Shared().Now();
        GameCenterService::Shared().Modify([&](GameCenterStore& store) {
            // The owner is the store's local player; a playerID set on the reported score is
            // ignored.
            const std::string player = store.localPlayer.playerID;
            for (ScoreRecord& record : store.scores)
                if (record.category == reported.category && record.playerID == player)
                {
                    // An equal score changes nothing, so the date stays that of the first time the
                    // value was reached.
                    if (reported.value > record.value)
                    {
                        record.value = reported.value;
                        record.date = now;
                    }
                    return;
                }
            // With no earlier record a score is stored whatever its value, even a negative one.
            store.scores.push_back({reported.category, player, reported.value, now});
        });
        completion(nullptr);
    });
}

Leaderboard::Leaderboard(std::vector<std::string> playerIDs) : m_PlayerIDs(std::move(playerIDs)) {}

std::optional<Score> Leaderboard::GetLocalPlayerScore() const
{
    return m_LocalPlayerScore;
}

int64_t Leaderboard::GetMaxRange() const
{
    return m_MaxRange;
}

std::string Leaderboard::GetTitle() const
{
    return m_Title;
}

void Leaderboard::LoadScores(std::function<void(std::vector<Score> scores, ErrorPtr error)> completion)
{
    m_Loading = true;
    // The leaderboard must already be owned by a shared_ptr, or this throws std::bad_weak_ptr. The
    // copy held by the job keeps the leaderboard alive.
    std::shared_ptr<Leaderboard> self = shared_from_this();
    GameCenterService::Shared().Complete([self, completion = std::move(completion)] {
        ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::LoadScores);
        std::vector<Score> slice;
        if (error == nullptr)
        {
            const GameCenterStore store = GameCenterService::Shared().Snapshot();
            const int64_t now = GameCenterService::Shared().Now();
            // Scope, category and range are read when the job runs, not when LoadScores was
            // called, so leave them unchanged until the load has ended.
            const int64_t scope = ScopeSeconds(self->timeScope);
            std::vector<ScoreRecord> ranked;
            for (const ScoreRecord& record : store.scores)
            {
                // The limit itself still counts: at time 100000 with Today, a score dated 13600
                // stays and one dated 13599 is dropped.
                if (record.category != self->category || (scope >= 0 && record.date < now - scope))
                    continue;
                // An empty ID list means no restriction, not an empty leaderboard.
                if (!self->m_PlayerIDs.empty() &&
                    std::find(self->m_PlayerIDs.begin(), self->m_PlayerIDs.end(), record.playerID) ==
                        self->m_PlayerIDs.end())
                    continue;
                // The local player passes without being marked as a friend. Others need a player
                // record that says so.
                if (self->playerScope == kPlayerScopeFriendsOnly && record.playerID != store.localPlayer.playerID)
                {
                    const PlayerRecord* player = store.FindPlayer(record.playerID);
                    if (player == nullptr || !player->isFriend)
                        continue;
                }
                ranked.push_back(record);
            }
            // Stable sorting keeps equal scores in store order, and they get different ranks: 90,
            // 90, 40 become 1, 2, 3.
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const ScoreRecord& a, const ScoreRecord& b) { return a.value > b.value; });
            // Cleared first, so that a player who is no longer ranked does not keep an old score.
            // After an error this block is skipped and the previous results remain.
            self->m_LocalPlayerScore.reset();
            for (size_t i = 0; i < ranked.size(); ++i)
            {
                const int64_t rank = static_cast<int64_t>(i) + 1;
                if (ranked[i].playerID == store.localPlayer.playerID)
                    self->m_LocalPlayerScore = ScoreFromRecord(ranked[i], static_cast<int>(rank));
                // Ranks start at 1: location 26 with length 25 gives ranks 26 to 50. The local
                // player's score above is found even outside this range.
                if (rank >= self->range.location && rank < self->range.location + self->range.length)
                    slice.push_back(ScoreFromRecord(ranked[i], static_cast<int>(rank)));
            }
            self->m_MaxRange = static_cast<int64_t>(ranked.size());
            auto title = store.leaderboardTitles.find(self->category);
            self->m_Title = title != store.leaderboardTitles.end() ? title->second : std::string();
        }
        completion(std::move(slice), error);
        self->m_Loading = false;
    });
}
} // namespace HostGameKit

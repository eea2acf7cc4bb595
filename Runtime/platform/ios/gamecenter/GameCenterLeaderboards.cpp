/*
 * Reports scores and loads leaderboards, for the platform itself or for a managed leaderboard
 * object. Script-held handles are values of one process-wide table, resolved there before use.
 * Both kinds of load share one routine, whose completion turns host scores into script records.
 * Without a target the records travel through the callback queue; with one they are written to the
 * target at once, and only the trigger that follows is queued.
 */
#include "Runtime/platform/ios/gamecenter/GameCenterLeaderboards.h"

#include "Host/GameKit/GameKitScores.h"
#include "Runtime/core/utilities/HandleTable.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/gamecenter/GameCenterCallbackQueue.h"


namespace
{
HandleTable& Live()
{
    // Never destroyed: a leaderboard released at exit must still find its table.
    static HandleTable* live = new HandleTable();
    return *live;
}

/// Null, with nothing kept, when the table is full.
void* AddHandle(GcLeaderboardHandle* handle)
{
    void* value = Live().Add(handle);
    // The caller gets null and could never release this handle, so it is freed here.
    if (value == nullptr)
        delete handle;
    return value;
}

// Copies the values out, so the record can wait in the queue after the host's score is gone.
GcScoreRecord RecordOf(const HostGameKit::Score& score)
{
    GcScoreRecord record;
    record.category = score.category;
    record.value = score.value;
    record.date = static_cast<int32_t>(score.date);
    record.formattedValue = score.formattedValue;
    record.playerID = score.playerID;
    record.rank = score.rank;
    return record;
}

/// The script's callback runs in this answer: delivered on the main thread.
void QueueScoresAnswer(std::vector<GcScoreRecord> records)
{
    // The closure owns the records, because it runs after this call has returned.
    QueueGameCenterAnswer([records = std::move(records)](GameCenterScriptAnswers& answers) {
        answers.CallWithScores("ScoreLoaderCallbackWrapper", records);
    });
}

/// The load of the platform (no target) or of a GcLeaderboard.
void LoadScores(const std::shared_ptr<HostGameKit::Leaderboard>& leaderboard,
                std::shared_ptr<GameCenterLeaderboardTarget> target)
{
    // Held weakly, so the completion does not itself keep the leaderboard alive. The target is
    // held strongly, so releasing the handle during a load still leaves the answer somewhere to
    // go.
    std::weak_ptr<HostGameKit::Leaderboard> board = leaderboard;
    leaderboard->LoadScores([board, target](std::vector<HostGameKit::Score> scores, HostGameKit::ErrorPtr error) {
        GameCenterScriptAnswers& answers = GetGameCenterScriptAnswers();
        std::vector<GcScoreRecord> records;
        // Failure is answered too: 0 for a target, whose earlier scores stay untouched, or an
        // empty list for the platform's load.
        if (error != nullptr)
        {
            PrintConsole("Failed to load scores %s\n", error->localizedDescription.c_str());
            if (target != nullptr)
                QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
            else
                QueueScoresAnswer(std::move(records));
            return;
        }
        for (size_t i = 0; i < scores.size(); ++i)
        {
            PrintConsole("Nr %d: %s - %s - %lld\n", static_cast<int>(i), scores[i].playerID.c_str(),
                         scores[i].formattedValue.c_str(), static_cast<long long>(scores[i].date));
            records.push_back(RecordOf(scores[i]));
        }
        if (target == nullptr)
            return QueueScoresAnswer(std::move(records));
        // The leaderboard lives while its load runs.
        std::shared_ptr<HostGameKit::Leaderboard> loaded = board.lock();
        // If the leaderboard is gone, the local score counts as missing, and the range is 0 and
        // the title empty below.
        std::optional<HostGameKit::Score> local = loaded ? loaded->GetLocalPlayerScore() : std::nullopt;
        GcScoreRecord localRecord;
        if (local.has_value())
            localRecord = RecordOf(*local);
        else
            PrintConsole("No local player score found\n");
        // The target is filled before its trigger is queued, so the script callback finds the new
        // scores in place. A missing local score is passed as null, not as an empty record.
        answers.DeliverLeaderboardScores(*target, records, local.has_value() ? &localRecord : nullptr,
                                         loaded ? loaded->GetMaxRange() : 0, loaded ? loaded->GetTitle() : "");
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
    });
}
} // namespace

void GameCenterReportScore(int64_t score, const std::string& category)
{
    HostGameKit::Score report(category);
    report.value = score;
    report.Report([](HostGameKit::ErrorPtr error) {
        // Scripts get 1 for success and 0 for an error; the error's text is not passed on.
        QueueGameCenterCallback("ScoreCallbackWrapper", error == nullptr ? 1 : 0);
    });
}

void GameCenterLoadScores(const std::string& category)
{
    auto leaderboard = std::make_shared<HostGameKit::Leaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = HostGameKit::kTimeScopeAllTime;
    // Location 1, length 1: ranks count from 1, so this asks for the best entry alone.
    leaderboard->range = {1, 1};
    LoadScores(leaderboard, nullptr);
}

void* CreateGcLeaderboardHandle(std::shared_ptr<GameCenterLeaderboardTarget> target)
{
    auto* handle = new GcLeaderboardHandle();
    handle->leaderboard = std::make_shared<HostGameKit::Leaderboard>();
    handle->target = std::move(target);
    return AddHandle(handle);
}

void* CreateGcLeaderboardHandleForPlayers(std::shared_ptr<GameCenterLeaderboardTarget> target,
                                          const std::vector<std::string>& playerIDs)
{
    auto* handle = new GcLeaderboardHandle();
    handle->leaderboard = std::make_shared<HostGameKit::Leaderboard>(playerIDs);
    handle->target = std::move(target);
    return AddHandle(handle);
}

GcLeaderboardHandle* ResolveGcLeaderboardHandle(const void* handle)
{
    // The table is asked before the cast, so an unknown value is never dereferenced and comes back
    // as null.
    return static_cast<GcLeaderboardHandle*>(Live().Resolve(handle));
}

void GcLeaderboardHandleLoadScores(GcLeaderboardHandle& handle, const std::string& category, int64_t rangeLocation,
                                   int64_t rangeLength, int playerScope, int timeScope)
{
    // The handle keeps one leaderboard for all its loads, so each call overwrites the previous
    // request's settings. A range of location 2 and length 2 asks for ranks 2 and 3.
    HostGameKit::Leaderboard& board = *handle.leaderboard;
    board.category = category;
    board.timeScope = timeScope;
    board.playerScope = playerScope;
    board.range = {rangeLocation, rangeLength};
    LoadScores(handle.leaderboard, handle.target);
}

bool GcLeaderboardHandleIsLoading(const GcLeaderboardHandle& handle)
{
    return handle.leaderboard != nullptr && handle.leaderboard->IsLoading();
}

void ReleaseGcLeaderboardHandle(const void* handle)
{
    // Remove gives null for a value not in the table, and deleting null does nothing, so a second
    // release has no effect.
    delete static_cast<GcLeaderboardHandle*>(Live().Remove(handle));
}

size_t GetLiveGcLeaderboardHandleCount()
{
    return Live().GetLiveCount();
}

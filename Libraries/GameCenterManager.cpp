/*
 * Sends scores and achievements to GameKit and tells one delegate how each request ended. Most
 * answers hop to the main thread through CallDelegateOnMainThread; a score's answer stays on the
 * completion's own thread. Achievements go through a cache of what the player has earned, loaded
 * by the first submission, so that only progress is reported. The cache is shared by callers and
 * completions under m_CacheLock, and a failed report is taken back out of it.
 */
#include "Libraries/GameCenterManager.h"

#include "Host/GameKit/GameKitFramework.h"
#include "Host/GameKit/GameKitScores.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/device/SystemVersion.h"

#include <memory>
#include <vector>

// Both must hold: the class exists and the system is at least 4.1.
bool GameCenterManager::IsGameCenterAvailable()
{
    return HostGameKit::IsClassAvailable("GKLocalPlayer") && IsSystemVersionInRange("4.1", "100000");
}

// The arguments move into the closure, because the completion that built them has returned by the
// time a queued call runs. The closure holds a bare this, so the manager must outlive it.
void GameCenterManager::CallDelegateOnMainThread(DelegateCall call, DelegateArguments arguments)
{
    HostUIKit::RunLoop::Main().PerformOnMainThread(
        [this, call, arguments = std::move(arguments)] { CallDelegate(call, arguments); });
}

// A missing delegate and one that answers false are logged alike. Scores have no case here, since
// ReportScore calls the delegate itself.
void GameCenterManager::CallDelegate(DelegateCall call, const DelegateArguments& arguments)
{
    bool responded = false;
    if (delegate != nullptr)
    {
        switch (call)
        {
        case DelegateCall::ProcessGameCenterAuth: responded = delegate->ProcessGameCenterAuth(arguments.error); break;
        case DelegateCall::ReloadScoresComplete:
            responded = delegate->ReloadScoresComplete(arguments.text, arguments.error);
            break;
        case DelegateCall::AchievementSubmitted:
            responded = delegate->AchievementSubmitted(arguments.text, arguments.error);
            break;
        case DelegateCall::AchievementResetResult: responded = delegate->AchievementResetResult(arguments.error); break;
        case DelegateCall::MappedPlayerIDToPlayer:
            responded = delegate->MappedPlayerIDToPlayer(arguments.player, arguments.error);
            break;
        }
    }
    if (!responded)
        LogString("Missed Method");
}

// When the player is signed in already, the delegate hears nothing.
void GameCenterManager::AuthenticateLocalUser()
{
    HostGameKit::LocalPlayer& local = HostGameKit::LocalPlayer::Local();
    if (local.IsAuthenticated())
        return;
    local.Authenticate([this](HostGameKit::ErrorPtr error) {
        CallDelegateOnMainThread(DelegateCall::ProcessGameCenterAuth, {std::string(), std::nullopt, error});
    });
}

// Asks for a single score and throws it away: the delegate learns only whether the load succeeded.
void GameCenterManager::ReloadHighScoresForCategory(const std::string& category)
{
    auto leaderboard = std::make_shared<HostGameKit::Leaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = HostGameKit::kTimeScopeAllTime;
    leaderboard->range = {1, 1};
    leaderboard->LoadScores([this, category](std::vector<HostGameKit::Score>, HostGameKit::ErrorPtr error) {
        CallDelegateOnMainThread(DelegateCall::ReloadScoresComplete, {category, std::nullopt, error});
    });
}

void GameCenterManager::ReportScore(int64_t score, const std::string& category)
{
    HostGameKit::Score report(category);
    report.value = score;
    report.Report([this, category](HostGameKit::ErrorPtr error) {
        // Answered on the completion's own thread.
        if (delegate == nullptr || !delegate->ScoreReported(category, error))
            LogString("Missed Method");
    });
}

// before is the percentage cached ahead of this submission, or negative when the submission
// created the entry; a failure restores it.
void GameCenterManager::ReportAchievement(const HostGameKit::Achievement& achievement, double before)
{
    // Copied out because the caller's achievement may be gone when the completion runs.
    const std::string identifier = achievement.identifier;
    const double reported = achievement.percentComplete;
    achievement.Report([this, identifier, reported, before](HostGameKit::ErrorPtr error) {
        // The cache is put right before the delegate hears of the failure, so a delegate that
        // submits again at once is not turned away as already reported.
        if (error != nullptr)
            ForgetFailedReport(identifier, reported, before);
        CallDelegateOnMainThread(DelegateCall::AchievementSubmitted, {identifier, std::nullopt, error});
    });
}

// A report that failed did not reach the service: the cache goes back to
// what it held before, so that the next submission reports it again. A
// later submission that moved the entry on keeps its own value.
void GameCenterManager::ForgetFailedReport(const std::string& identifier, double reported, double before)
{
    std::lock_guard<std::mutex> lock(m_CacheLock);
    if (!m_EarnedAchievementCache.has_value())
        return;
    auto found = m_EarnedAchievementCache->find(identifier);
    // Say 20 went to 50 and then to 80 while the report of 50 was under way. If that report fails,
    // the entry holds 80, not 50, and stays. The exact comparison works because the value was
    // copied, not computed.
    if (found == m_EarnedAchievementCache->end() || found->second->percentComplete != reported)
        return;
    // Negative means that there was no entry before, so none may remain.
    if (before < 0.0)
        m_EarnedAchievementCache->erase(found);
    else
        found->second->percentComplete = before;
}

// Decides under the lock and reports after it, from a copy. The cache moves on before the service
// answers, so the same percentage submitted twice in a row is sent once.
void GameCenterManager::SubmitAchievement(const std::string& identifier, double percentComplete,
                                          bool showCompletionBanner)
{
    std::optional<HostGameKit::Achievement> toReport;
    double before = -1.0;
    {
        std::lock_guard<std::mutex> lock(m_CacheLock);
        if (m_EarnedAchievementCache.has_value())
        {
            auto found = m_EarnedAchievementCache->find(identifier);
            if (found != m_EarnedAchievementCache->end())
            {
                HostGameKit::Achievement& cached = *found->second;
                // Updated even when nothing is reported below. With 50 cached, a submission of 40
                // changes only this flag, and the delegate is not called.
                cached.showsCompletionBanner = showCompletionBanner;
                // Nothing to report: done already, or no further than now.
                if (cached.percentComplete >= 100.0 || cached.percentComplete >= percentComplete)
                    return;
                before = cached.percentComplete;
                cached.percentComplete = percentComplete;
                // A copy, so that the report does not read the shared entry while another thread
                // changes it.
                toReport = cached;
            }
            else
            {
                auto created = std::make_shared<HostGameKit::Achievement>(identifier);
                created->percentComplete = percentComplete;
                created->showsCompletionBanner = showCompletionBanner;
                (*m_EarnedAchievementCache)[identifier] = created;
                toReport = *created;
            }
        }
    }
    // Outside the lock, because a failed report takes m_CacheLock again in its completion.
    if (toReport.has_value())
        return ReportAchievement(*toReport, before);

    // The first submission loads what the player earned, then runs again.
    HostGameKit::Achievement::LoadAchievements(
        [this, identifier, percentComplete, showCompletionBanner](std::vector<HostGameKit::AchievementPtr> achievements,
                                                                  HostGameKit::ErrorPtr error) {
            // The cache stays unset after a failed load, so the next submission tries to load
            // again.
            if (error != nullptr)
                return CallDelegateOnMainThread(DelegateCall::AchievementSubmitted, {identifier, std::nullopt, error});
            std::map<std::string, HostGameKit::AchievementPtr> cache;
            for (const HostGameKit::AchievementPtr& achievement : achievements)
            {
                // Each loaded entry takes the flag of this submission; a later submission sets its
                // own.
                achievement->showsCompletionBanner = showCompletionBanner;
                cache[achievement->identifier] = achievement;
            }
            {
                // An empty result still counts as a loaded cache, which keeps the call below from
                // loading once more.
                std::lock_guard<std::mutex> lock(m_CacheLock);
                m_EarnedAchievementCache = std::move(cache);
            }
            // The inner block has released the lock by now; calling this with it held would
            // deadlock.
            SubmitAchievement(identifier, percentComplete, showCompletionBanner);
        });
}

// The cache goes before the service is asked and stays gone even if the reset fails; the next
// submission loads the true state again.
void GameCenterManager::ResetAchievements()
{
    {
        std::lock_guard<std::mutex> lock(m_CacheLock);
        m_EarnedAchievementCache.reset();
    }
    HostGameKit::Achievement::ResetAchievements([this](HostGameKit::ErrorPtr error) {
        CallDelegateOnMainThread(DelegateCall::AchievementResetResult, {std::string(), std::nullopt, error});
    });
}

void GameCenterManager::MapPlayerIDToPlayer(const std::string& playerID)
{
    HostGameKit::Player::LoadPlayers({playerID}, [this, playerID](std::vector<HostGameKit::Player> players,
                                                                  HostGameKit::ErrorPtr error) {
        // Stays empty when no returned player has the ID asked for; the delegate is called all the
        // same, with the error if there was one.
        std::optional<HostGameKit::Player> match;
        for (const HostGameKit::Player& player : players)
            if (player.playerID == playerID)
            {
                match = player;
                break;
            }
        CallDelegateOnMainThread(DelegateCall::MappedPlayerIDToPlayer, {std::string(), match, error});
    });
}

bool GameCenterManager::HasEarnedAchievementCache() const
{
    std::lock_guard<std::mutex> lock(m_CacheLock);
    return m_EarnedAchievementCache.has_value();
}

// -1 covers both an unloaded cache and an unknown achievement, and differs from an entry at 0
// percent. HasEarnedAchievementCache tells the first two apart.
double GameCenterManager::GetCachedPercent(const std::string& identifier) const
{
    std::lock_guard<std::mutex> lock(m_CacheLock);
    if (!m_EarnedAchievementCache.has_value())
        return -1.0;
    auto found = m_EarnedAchievementCache->find(identifier);
    return found != m_EarnedAchievementCache->end() ? found->second->percentComplete : -1.0;
}

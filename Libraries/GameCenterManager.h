#pragma once
// The plug-in's small wrapper of GameKit: scores, achievements with the
// cache of the player's earned ones, resets, and the rarer sign-in, top
// score and player lookups. Answers go to the delegate, most of them on the
// main thread; a score report answers on the thread its completion runs on.

#include "Host/GameKit/GameKitAchievements.h"
#include "Host/GameKit/GameKitError.h"
#include "Host/GameKit/GameKitPlayers.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

/// Every method is optional: the defaults answer false ("does not respond"),
/// which the manager logs as "Missed Method".
class GameCenterManagerDelegate
{
public:
    virtual ~GameCenterManagerDelegate() = default;
    virtual bool ProcessGameCenterAuth(HostGameKit::ErrorPtr) { return false; }
    virtual bool ScoreReported(const std::string&, HostGameKit::ErrorPtr) { return false; }
    virtual bool ReloadScoresComplete(const std::string&, HostGameKit::ErrorPtr) { return false; }
    virtual bool AchievementSubmitted(const std::string&, HostGameKit::ErrorPtr) { return false; }
    virtual bool AchievementResetResult(HostGameKit::ErrorPtr) { return false; }
    virtual bool MappedPlayerIDToPlayer(const std::optional<HostGameKit::Player>&, HostGameKit::ErrorPtr) { return false; }
};

class GameCenterManager
{
public:
    static bool IsGameCenterAvailable();

    /// Not owned.
    GameCenterManagerDelegate* delegate = nullptr;

    void AuthenticateLocalUser();
    void ReloadHighScoresForCategory(const std::string& category);
    void ReportScore(int64_t score, const std::string& category);
    void SubmitAchievement(const std::string& identifier, double percentComplete, bool showCompletionBanner);
    void ResetAchievements();
    void MapPlayerIDToPlayer(const std::string& playerID);

    /// False while the player's achievements were not loaded (and after a reset).
    bool HasEarnedAchievementCache() const;
    /// The cached percent of an achievement; -1 when not cached.
    double GetCachedPercent(const std::string& identifier) const;

private:
    enum class DelegateCall
    {
        ProcessGameCenterAuth,
        ReloadScoresComplete,
        AchievementSubmitted,
        AchievementResetResult,
        MappedPlayerIDToPlayer,
    };
    struct DelegateArguments
    {
        std::string text;
        std::optional<HostGameKit::Player> player;
        HostGameKit::ErrorPtr error;
    };
    /// Hands the call to the main queue.
    void CallDelegateOnMainThread(DelegateCall call, DelegateArguments arguments);
    /// Main thread.
    void CallDelegate(DelegateCall call, const DelegateArguments& arguments);
    // before: the cached percent the report replaces, -1 for a new entry.
    void ReportAchievement(const HostGameKit::Achievement& achievement, double before);
    void ForgetFailedReport(const std::string& identifier, double reported, double before);

    // The earned-achievement cache is read and written from completions too.
    mutable std::mutex m_CacheLock;
    std::optional<std::map<std::string, HostGameKit::AchievementPtr>> m_EarnedAchievementCache;
};

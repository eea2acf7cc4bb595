/*
 * Loads achievements and their descriptions, reports progress and resets it, and passes the
 * results to scripts. A lock-guarded cache of the player's achievements decides whether a report
 * is worth sending; without a cache, a report first loads one and then tries again. Completions
 * may run on other threads, so results mostly go through the callback queue to the main thread,
 * while descriptions and their images are handed over directly. The lock is released before
 * printing, reporting or queueing a script answer.
 */
#include "Runtime/platform/ios/gamecenter/GameCenterAchievements.h"

#include "Host/GameKit/GameKitAchievements.h"
#include "Host/UIKit/Image.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/gamecenter/GameCenterCallbackQueue.h"
#include "Runtime/platform/ios/gamecenter/GameCenterContext.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>

namespace
{
using AchievementCache = std::map<std::string, HostGameKit::AchievementPtr>;

// Filled and read by completions on other threads as well as the main thread.
struct AchievementState
{
    Mutex lock;
    // No value means nothing was loaded yet, which differs from an empty map: a player without
    // achievements has a cache of size 0, and reports then need no further load.
    std::optional<AchievementCache> cache;
};

AchievementState& State()
{
    // Never destroyed, so a completion that arrives during process exit still finds a valid lock.
    static AchievementState* state = new AchievementState();
    return *state;
}

// Atomic because a report resumed on a completion thread reads it while the main thread may set
// it. It is read when an achievement is created, so a change does not touch entries already
// cached.
std::atomic<bool> g_ShowDefaultBanner{false};

GcAchievementRecord RecordOf(const HostGameKit::Achievement& achievement)
{
    GcAchievementRecord record;
    record.identifier = achievement.identifier;
    record.percentCompleted = achievement.percentComplete;
    record.completed = achievement.IsCompleted() ? 1 : 0;
    record.hidden = achievement.hidden ? 1 : 0;
    record.lastReportedDate = static_cast<int32_t>(achievement.lastReportedDate);
    return record;
}

void ReportAchievement(const HostGameKit::Achievement& achievement)
{
    PrintConsole("Reporting achievement %s, with %f\n", achievement.identifier.c_str(), achievement.percentComplete);
    // The outcome comes later and is queued as 1 for success or 0 for an error; the caller does
    // not wait for it.
    achievement.Report([](HostGameKit::ErrorPtr error) {
        QueueGameCenterCallback("ProgressCallbackWrapper", error == nullptr ? 1 : 0);
    });
}

/// The cache's answer for a report: the achievement to report, or null when
/// there is nothing to report. False when there is no cache yet.
bool ReportFromCache(const std::string& identifier, double percent)
{
    HostGameKit::AchievementPtr toReport;
    int cacheCount = 0;
    {
        AchievementState& state = State();
        Mutex::AutoLock lock(state.lock);
        // Tells the caller to load first; nothing was reported or queued on this path.
        if (!state.cache.has_value())
            return false;
        // Taken before a new entry is added, so the first report into an empty cache prints 0.
        cacheCount = static_cast<int>(state.cache->size());
        auto found = state.cache->find(identifier);
        if (found == state.cache->end())
        {
            // An identifier the service did not return has no progress yet, so it is created here
            // and reported whatever the percent is.
            auto created = std::make_shared<HostGameKit::Achievement>(identifier);
            created->percentComplete = percent;
            if (IsGameCenterSystemAtLeast("5.0"))
                created->showsCompletionBanner = g_ShowDefaultBanner.load();
            (*state.cache)[identifier] = created;
            toReport = created;
        }
        else if (found->second->percentComplete < 100.0 && found->second->percentComplete < percent)
        {
            found->second->percentComplete = percent;
            toReport = found->second;
        }
        // Reported below on a copy: completions may change the cached one meanwhile.
        if (toReport != nullptr)
            toReport = std::make_shared<HostGameKit::Achievement>(*toReport);
    }
    // Printed and reported outside the lock: console hooks may reach scripts.
    PrintConsole("Looking for %s, cache count is %d\n", identifier.c_str(), cacheCount);
    if (toReport != nullptr)
        ReportAchievement(*toReport);
    else
    {
        PrintConsole("Already reported %s\n", identifier.c_str());
        // A refused report still gets an answer, 0, the same value as a failed one.
        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
    }
    // True means the request was dealt with from the cache, whether it was sent or refused.
    return true;
}
} // namespace

void GameCenterLoadAchievementDescriptions()
{
    using HostGameKit::AchievementDescription;
    AchievementDescription::LoadAchievementDescriptions([](std::vector<AchievementDescription> descriptions,
                                                           HostGameKit::ErrorPtr error) {
        // The queue is first in, first out, so scripts see the descriptions cleared before the
        // final callback tells them that loading ended.
        if (error != nullptr)
        {
            PrintConsole("Failed to load achievement descriptions %s\n", error->localizedDescription.c_str());
            QueueGameCenterCallback("ClearAchievementDescriptions", 0);
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback", kGameCenterNoArgument);
            return;
        }
        GameCenterScriptAnswers& answers = GetGameCenterScriptAnswers();
        const int count = static_cast<int>(descriptions.size());
        // Called at once rather than queued, so the count arrives before the descriptions, whose
        // indices run from 0 to count - 1.
        answers.CallWithInt("ClearAchievementDescriptions", count);
        // With no descriptions no image completion would ever run, so the final callback has to be
        // queued here.
        if (count == 0)
        {
            PrintConsole("Achievement description loading was successful but none were returned\n");
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback", kGameCenterNoArgument);
            return;
        }
        // Each request counts its own images.
        auto finished = std::make_shared<std::atomic<int>>(0);
        for (int i = 0; i < count; ++i)
        {
            const AchievementDescription& description = descriptions[i];
            GcAchievementDescriptionRecord record;
            record.identifier = description.identifier;
            record.title = description.title;
            record.achievedDescription = description.achievedDescription;
            record.unachievedDescription = description.unachievedDescription;
            record.hidden = description.hidden ? 1 : 0;
            record.points = description.maximumPoints;
            answers.CallWithDescription("SetAchievementDescription", record, i);
            // Index, count and counter are captured by value because the completion can outlive
            // this loop; the shared counter lives until the last completion is gone.
            description.LoadImage([i, count, finished](std::shared_ptr<HostUIKit::Image> image,
                                                       HostGameKit::ErrorPtr imageError) {
                if (imageError != nullptr)
                    PrintConsole("Failed to load achievement image nr %d\n", i);
                else
                    GetGameCenterScriptAnswers().CallWithImage("SetAchievementDescriptionImage",
                                                               CreateTextureFromImage(image.get()), i);
                // Failed images count too, so one failure does not hold back the final callback.
                // fetch_add gives the old value: with 3 images the last completion sees 2 + 1 == 3
                // and it alone queues. Counting after the image is handed over means all images
                // have been delivered by then.
                if (finished->fetch_add(1) + 1 == count)
                    QueueGameCenterCallback("TriggerAchievementDescriptionCallback", kGameCenterNoArgument);
            });
        }
    });
}

void GameCenterLoadAchievements()
{
    using HostGameKit::AchievementPtr;
    HostGameKit::Achievement::LoadAchievements([](std::vector<AchievementPtr> achievements,
                                                  HostGameKit::ErrorPtr error) {
        // Stays empty after an error, and the script callback is still queued with that empty
        // list; the existing cache is left as it was.
        std::vector<GcAchievementRecord> records;
        if (error != nullptr)
            PrintConsole("Failed to load achievements %s\n", error->localizedDescription.c_str());
        else
        {
            PrintConsole("Achievements loaded %d\n", static_cast<int>(achievements.size()));
            AchievementCache cache;
            for (size_t i = 0; i < achievements.size(); ++i)
            {
                const HostGameKit::Achievement& achievement = *achievements[i];
                PrintConsole("Nr %d: %s - %d - %lld\n", static_cast<int>(i), achievement.identifier.c_str(),
                             achievement.IsCompleted() ? 1 : 0, static_cast<long long>(achievement.lastReportedDate));
                // The cache shares the loaded object, while the record beside it is a plain copy
                // that later reports cannot change.
                cache[achievement.identifier] = achievements[i];
                records.push_back(RecordOf(achievement));
            }
            AchievementState& state = State();
            Mutex::AutoLock lock(state.lock);
            // Built completely before the lock is taken, then swapped in whole, so readers never
            // see a half-filled cache. The lock ends with this block, before the answer is queued.
            state.cache = std::move(cache);
        }
        // The script's callback runs in this answer: delivered on the main thread.
        QueueGameCenterAnswer([records = std::move(records)](GameCenterScriptAnswers& answers) {
            answers.CallWithAchievements("AchievementCallbackWrapper", records);
        });
    });
}

void GameCenterReportProgress(const std::string& identifier, double percent)
{
    if (ReportFromCache(identifier, percent))
        return;
    using HostGameKit::AchievementPtr;
    // The identifier is captured by value because the load may finish after the caller's string is
    // gone.
    HostGameKit::Achievement::LoadAchievements([identifier, percent](std::vector<AchievementPtr> achievements,
                                                                     HostGameKit::ErrorPtr error) {
        if (error != nullptr)
        {
            PrintConsole("Failed to populate achievement cache\n");
            return;
        }
        AchievementCache cache;
        for (const AchievementPtr& achievement : achievements)
        {
            PrintConsole("Adding to cache %s - %f\n", achievement->identifier.c_str(), achievement->percentComplete);
            cache[achievement->identifier] = achievement;
        }
        {
            // Another load may have filled it meanwhile; the newer answer wins.
            AchievementState& state = State();
            Mutex::AutoLock lock(state.lock);
            state.cache = std::move(cache);
        }
        // Runs after the inner block has released the lock, since ReportFromCache takes the same
        // lock itself.
        ReportFromCache(identifier, percent);
    });
}

void GameCenterResetAllAchievements()
{
    // What was reported before the reset must not refuse progress after it.
    {
        AchievementState& state = State();
        Mutex::AutoLock lock(state.lock);
        // Dropped before the reset is requested. The cache becomes absent rather than empty, so
        // the next report loads fresh values before comparing.
        state.cache.reset();
    }
    HostGameKit::Achievement::ResetAchievements([](HostGameKit::ErrorPtr error) {
        QueueGameCenterCallback("TriggerResetAchievementCallback", error == nullptr ? 1 : 0);
    });
}

void GameCenterSetShowDefaultAchievementBanner(bool show)
{
    g_ShowDefaultBanner = show;
}

bool HasGameCenterAchievementCache()
{
    AchievementState& state = State();
    Mutex::AutoLock lock(state.lock);
    return state.cache.has_value();
}

size_t GetGameCenterAchievementCacheCount()
{
    AchievementState& state = State();
    Mutex::AutoLock lock(state.lock);
    return state.cache.has_value() ? state.cache->size() : 0;
}

double GetGameCenterCachedPercent(const std::string& identifier)
{
    AchievementState& state = State();
    Mutex::AutoLock lock(state.lock);
    // -1 cannot be mistaken for progress, as 0 is a valid percent for an achievement that was
    // cached but not begun.
    if (!state.cache.has_value())
        return -1.0;
    auto found = state.cache->find(identifier);
    return found != state.cache->end() ? found->second->percentComplete : -1.0;
}

void ResetGameCenterAchievementsForTests()
{
    {
        AchievementState& state = State();
        Mutex::AutoLock lock(state.lock);
        state.cache.reset();
    }
    g_ShowDefaultBanner = false;
}

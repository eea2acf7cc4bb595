/*
 * Answers run-time lookups of GameKit by comparing names, and asks the service on each lookup that
 * could succeed whether GameKit is installed.
 */
#include "Host/GameKit/GameKitFramework.h"

#include "Host/GameKit/GameCenterService.h"

namespace HostGameKit
{
namespace
{
constexpr const char* kClassNames[] = {"GKLeaderboardViewController", "GKScore", "GKAchievement",
                                       "GKAchievementDescription", "GKLeaderboard", "GKPlayer",
                                       "GKAchievementViewController", "GKLocalPlayer"};
} // namespace

bool LoadFrameworkBundle(const std::string& path)
{
    // The path must match exactly; a trailing slash is enough to be refused.
    return path == kGameKitBundlePath && GameCenterService::Shared().IsGameKitInstalled();
}

bool IsClassAvailable(const std::string& className)
{
    if (!GameCenterService::Shared().IsGameKitInstalled())
        return false;
    // Comparing through std::string checks the characters, not the pointers.
    for (const char* name : kClassNames)
        if (className == name)
            return true;
    return false;
}
} // namespace HostGameKit

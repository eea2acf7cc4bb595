#include "Libraries/GameCenterEntryPoints.h"

#include "Runtime/core/utilities/LogReport.h"

#include <string>

namespace
{
void ReportUnavailable(const char* entry)
{
    LogString(std::string("Game Center plug-in: ") + entry + " does nothing, Game Center is not available");
}
} // namespace

extern "C"
{
void authenticateLocalUser(const char*)
{
    ReportUnavailable("authenticateLocalUser");
}

void showLeaderboard(const char*)
{
    ReportUnavailable("showLeaderboard");
}

void resetAchievements()
{
    ReportUnavailable("resetAchievements");
}

void submitScore(int32_t, const char*)
{
    ReportUnavailable("submitScore");
}

void submitAchievement(int32_t, const char*, bool)
{
    ReportUnavailable("submitAchievement");
}

void showAchievements()
{
    ReportUnavailable("showAchievements");
}
}

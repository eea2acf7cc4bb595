/*
 * Keeps the current receiver of script answers and supplies empty default methods. The pointer
 * starts at a silent receiver and goes back to it on null, so callers use the reference without a
 * check.
 */
#include "Runtime/platform/ios/gamecenter/GameCenterAnswers.h"

#include <atomic>

namespace
{
// Defined before the pointer that takes its address.
GameCenterScriptAnswers g_Silent;
// Completions read it from their threads.
std::atomic<GameCenterScriptAnswers*> g_Answers{&g_Silent};
} // namespace

void GameCenterScriptAnswers::CallWithInt(const char*, int) {}
void GameCenterScriptAnswers::CallWithProfile(const char*, const GcUserProfileRecord&, int) {}
void GameCenterScriptAnswers::CallWithImage(const char*, const GameCenterImagePtr&, int) {}
void GameCenterScriptAnswers::CallWithDescription(const char*, const GcAchievementDescriptionRecord&, int) {}
void GameCenterScriptAnswers::CallWithAchievements(const char*, const std::vector<GcAchievementRecord>&) {}
void GameCenterScriptAnswers::CallWithScores(const char*, const std::vector<GcScoreRecord>&) {}
void GameCenterScriptAnswers::DeliverLeaderboardScores(GameCenterLeaderboardTarget&, const std::vector<GcScoreRecord>&,
                                                       const GcScoreRecord*, int64_t, const std::string&)
{
}

void SetGameCenterScriptAnswers(GameCenterScriptAnswers* answers)
{
    // Swaps the pointer and nothing else. The installed object must stay alive while completions
    // may still be using a reference they fetched earlier.
    g_Answers = answers != nullptr ? answers : &g_Silent;
}

GameCenterScriptAnswers& GetGameCenterScriptAnswers()
{
    return *g_Answers.load();
}

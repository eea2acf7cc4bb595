#pragma once
// A Game Center stand-in with a known store in a fresh sandbox, and a record
// of every answer the social platform gives scripts, as text lines:
// "Method(argument)" for plain answers, "Method(record fields)#index" for
// records, "queued " before the lines the player loop delivered.

#include "Host/GameKit/GameCenterStore.h"
#include "Runtime/platform/ios/gamecenter/GameCenterAnswers.h"
#include "Runtime/platform/ios/device/tests/PlatformServicesTestSupport.h"

#include <mutex>
#include <string>
#include <vector>

class RecordingGameCenterAnswers final : public GameCenterScriptAnswers
{
public:
    void CallWithInt(const char* method, int value) override;
    void CallWithProfile(const char* method, const GcUserProfileRecord& profile, int index) override;
    void CallWithImage(const char* method, const GameCenterImagePtr& image, int index) override;
    void CallWithDescription(const char* method, const GcAchievementDescriptionRecord& description, int index) override;
    void CallWithAchievements(const char* method, const std::vector<GcAchievementRecord>& achievements) override;
    void CallWithScores(const char* method, const std::vector<GcScoreRecord>& scores) override;
    void DeliverLeaderboardScores(GameCenterLeaderboardTarget& target, const std::vector<GcScoreRecord>& scores,
                                  const GcScoreRecord* localScore, int64_t maxRange, const std::string& title) override;

    /// Takes the lines recorded so far.
    std::vector<std::string> Take();

private:
    void Add(std::string line);
    std::mutex m_Lock;
    std::vector<std::string> m_Lines;
};

class GameCenterFixture : public PlatformServicesFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The store the stand-in starts from: the local player "G:1" ("Ace"),
    /// friends "G:2" (with a photo) and "G:3" (without), stranger "G:4",
    /// two descriptions, scores on "hi".
    static HostGameKit::GameCenterStore MakeStore();
    /// Writes a PNG of that size into the store's folder.
    void WritePhoto(const std::string& name, int width, int height);
    std::string StoreFolder() const;

    /// Waits for the stand-in's completions, then delivers every queued
    /// answer, one per loop pass as the player does; the lines of both.
    std::vector<std::string> Settle();
    /// Signs in and settles; the lines are dropped.
    void SignIn();

    RecordingGameCenterAnswers m_Answers;
};

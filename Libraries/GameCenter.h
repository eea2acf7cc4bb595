#pragma once
// The game's own Game Center plug-in: the one shared object behind the six
// native entry points. It keeps the sign-in state and the name of the script
// object that receives every reply, and answers through plug-in messages
// (VeltoSendMessage), so replies reach scripts in the next player loop
// whichever thread they come from.

#include "Libraries/GameCenterManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class GameCenter final : public GameCenterManagerDelegate
{
public:
    /// Made on first use; lives until the process ends.
    static GameCenter& ShareGameCenter();
    static bool IsGameCenterAvailable();

    void AuthenticateLocalUserWithGameObject(const std::string& gameObjectName);
    /// Null: the default leaderboard.
    void ShowLeaderboard(const char* leaderboardID);
    void ResetAchievements();
    void SubmitScore(int32_t score, const std::string& leaderboardID);
    void SubmitAchievement(const std::string& achievementID, int32_t percent, bool showBanner);
    void ShowAchievements();

    bool IsUserAuthenticated() const { return m_UserAuthenticated; }
    GameCenterManager* GetManager() { return m_Manager.get(); }

    /// Where the replies go: (object, method, text); VeltoSendMessage by
    /// default. Tests record them instead.
    using MessageSink = void (*)(const char* objectName, const char* methodName, const char* message);
    static void SetMessageSink(MessageSink sink);
    /// A fresh object in place of the shared one (tests).
    static void ResetForTests();

    // GameCenterManagerDelegate
    bool ProcessGameCenterAuth(HostGameKit::ErrorPtr error) override;
    bool ScoreReported(const std::string& category, HostGameKit::ErrorPtr error) override;
    bool ReloadScoresComplete(const std::string& category, HostGameKit::ErrorPtr error) override;
    bool AchievementSubmitted(const std::string& identifier, HostGameKit::ErrorPtr error) override;
    bool AchievementResetResult(HostGameKit::ErrorPtr error) override;
    bool MappedPlayerIDToPlayer(const std::optional<HostGameKit::Player>& player, HostGameKit::ErrorPtr error) override;

    ~GameCenter() override;

private:
    GameCenter();
    void AuthenticationChanged();
    /// To the object of the last sign-in request; nothing before one.
    void Send(const char* method, const std::string& message);
    // The alias, name and ID joined by "_", read from the local player first
    // when signed in; the last ones known otherwise.
    std::string TakePlayerVariables(bool signedIn);

    bool m_GameCenterAvailable = false;
    // Main thread: requests and the sign-in notification.
    bool m_UserAuthenticated = false;
    std::unique_ptr<GameCenterManager> m_Manager;

    // Written by the sign-in completion, read by replies on any thread.
    mutable std::mutex m_Lock;
    std::string m_GameObjectName;
    std::string m_PlayerAlias;
    std::string m_PlayerName;
    std::string m_PlayerID;
};

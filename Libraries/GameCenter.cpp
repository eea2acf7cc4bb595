/*
 * Signs the player in, passes scores and achievements to a GameCenterManager and turns each
 * outcome into a text message for one script object. A sign-in request comes first: it names the
 * receiving object, and without a name Send only logs a warning. Submissions and resets are
 * refused with a message until the player is known to be signed in. Completions may arrive on
 * other threads, so the receiver's name and the player's texts are guarded by a lock.
 */
#include "Libraries/GameCenter.h"

#include "Host/GameKit/GameCenterService.h"
#include "Host/GameKit/GameKitViewControllers.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/Window.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/plugins/PluginMessageQueue.h"

namespace
{
GameCenter* g_Shared = nullptr;
// Never null, because SetMessageSink turns null into the default; Send therefore calls it without
// a check.
GameCenter::MessageSink g_Sink = &VeltoSendMessage;

// The empty string stands for success in the replies.
std::string Described(const HostGameKit::ErrorPtr& error)
{
    return error != nullptr ? error->localizedDescription : std::string();
}

// Null when there is no key window.
HostUIKit::ViewController* RootViewController()
{
    HostUIKit::Window* window = HostUIKit::Application::Shared().GetKeyWindow();
    return window != nullptr ? window->GetRootViewController() : nullptr;
}

// didFinish is set before the controller is shown, so the controller is dismissed when it reports
// that it is finished.
void PresentFromRoot(std::shared_ptr<HostGameKit::GameKitViewController> controller)
{
    controller->didFinish = [](HostGameKit::GameKitViewController& finished) {
        HostGameKit::GameKitViewController::DismissModal(&finished, true);
    };
    HostGameKit::GameKitViewController::PresentModal(RootViewController(), std::move(controller), true);
}
} // namespace

GameCenter& GameCenter::ShareGameCenter()
{
    if (g_Shared == nullptr)
        g_Shared = new GameCenter();
    return *g_Shared;
}

bool GameCenter::IsGameCenterAvailable()
{
    return GameCenterManager::IsGameCenterAvailable();
}

void GameCenter::SetMessageSink(MessageSink sink)
{
    g_Sink = sink != nullptr ? sink : &VeltoSendMessage;
}

// The sink stays as it was set; only the object goes. The next ShareGameCenter makes a new one,
// signed out and without a receiver.
void GameCenter::ResetForTests()
{
    // Completions in flight still name the old object.
    HostGameKit::GameCenterService::Shared().WaitForCompletions();
    delete g_Shared;
    g_Shared = nullptr;
}

GameCenter::GameCenter()
{
    // Asked once and kept. When Game Center is unavailable there is neither a manager nor an
    // observer, so m_UserAuthenticated stays false and the checks on it keep the null m_Manager
    // from being used.
    m_GameCenterAvailable = IsGameCenterAvailable();
    if (!m_GameCenterAvailable)
        return;
    m_Manager = std::make_unique<GameCenterManager>();
    m_Manager->delegate = this;
    HostUIKit::NotificationCenter::Default().AddObserver(this, HostGameKit::kPlayerAuthenticationDidChangeNotification,
                                                         [this](const HostUIKit::Notification&) { AuthenticationChanged(); });
}

GameCenter::~GameCenter()
{
    // The observer's callback holds a bare this, so it must not outlive the object.
    HostUIKit::NotificationCenter::Default().RemoveObserver(this);
}

// Copies the name under the lock and calls the sink after releasing it, so the sink may take its
// time or call back in. Callers must not hold m_Lock, which is not recursive.
void GameCenter::Send(const char* method, const std::string& message)
{
    std::string target;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        target = m_GameObjectName;
    }
    if (target.empty())
    {
        WarningString(std::string("Game Center plug-in: no object to send \"") + method +
                      "\" to: authenticate with the name of the receiving object first");
        return;
    }
    g_Sink(target.c_str(), method, message.c_str());
}

// Acts on a change only: a repeated notification with the same state neither logs nor writes.
void GameCenter::AuthenticationChanged()
{
    const bool authenticated = HostGameKit::LocalPlayer::Local().IsAuthenticated();
    if (authenticated && !m_UserAuthenticated)
    {
        LogString("Authentication changed: player authenticated.");
        m_UserAuthenticated = true;
    }
    else if (!authenticated && m_UserAuthenticated)
    {
        LogString("Authentication changed: player not authenticated");
        m_UserAuthenticated = false;
    }
}

std::string GameCenter::TakePlayerVariables(bool signedIn)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (signedIn)
    {
        HostGameKit::LocalPlayer& player = HostGameKit::LocalPlayer::Local();
        m_PlayerAlias = player.GetAlias();
        m_PlayerName = player.GetDisplayName();
        m_PlayerID = player.GetPlayerID();
    }
    // Alias a, name b and ID c give "a_b_c"; before any sign-in the answer is "__".
    return m_PlayerAlias + "_" + m_PlayerName + "_" + m_PlayerID;
}

// The name is stored before anything else, because even the answer that Game Center is unavailable
// needs a receiver. A later call with another name redirects all replies from then on, including
// those to requests already under way.
void GameCenter::AuthenticateLocalUserWithGameObject(const std::string& gameObjectName)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_GameObjectName = gameObjectName;
    }
    if (!m_GameCenterAvailable)
        return Send("GameCenterAvailable", "false");
    HostGameKit::LocalPlayer& local = HostGameKit::LocalPlayer::Local();
    if (local.IsAuthenticated())
    {
        // A second receiver (another binding, a reloaded scene) must hear
        // that the player is signed in, or it would wait for ever.
        LogString("Already authenticated!");
        m_UserAuthenticated = true;
        Send("IsAuthenticated", "");
        Send("SetVariables", TakePlayerVariables(true));
        return;
    }
    local.Authenticate([this](HostGameKit::ErrorPtr error) {
        // A failed sign-in still sends SetVariables, with the last values known.
        // TakePlayerVariables has released the lock by the time Send takes it.
        std::string variables = TakePlayerVariables(error == nullptr);
        Send("IsAuthenticated", Described(error));
        Send("SetVariables", variables);
    });
    // Set again only by the sign-in notification.
    m_UserAuthenticated = false;
}

// Both replies begin with the leaderboard ID: "top_" reports success for the board "top", while
// "top_" followed by a text reports a failure.
void GameCenter::SubmitScore(int32_t score, const std::string& leaderboardID)
{
    if (!m_UserAuthenticated)
        return Send("ScoreSubmitted", leaderboardID + "_User Not Authenticated");
    // The flag is true only if the constructor made a manager, so m_Manager is not null here.
    m_Manager->ReportScore(static_cast<int64_t>(score), leaderboardID);
}

void GameCenter::SubmitAchievement(const std::string& achievementID, int32_t percent, bool showBanner)
{
    if (!m_UserAuthenticated)
        return Send("AchievementSubmitted", achievementID + "_User not Authenticated");
    m_Manager->SubmitAchievement(achievementID, static_cast<double>(percent), showBanner);
}

void GameCenter::ResetAchievements()
{
    if (!m_UserAuthenticated)
        return Send("AchievementReset", "User Not Authenticated");
    m_Manager->ResetAchievements();
}

// Needs no sign-in check, since it does not use the manager. An empty ID is still set as the
// category; only null leaves the category alone.
void GameCenter::ShowLeaderboard(const char* leaderboardID)
{
    auto controller = std::make_shared<HostGameKit::LeaderboardViewController>();
    if (leaderboardID != nullptr)
        controller->category = std::string(leaderboardID);
    controller->timeScope = 1;
    PresentFromRoot(std::move(controller));
}

void GameCenter::ShowAchievements()
{
    PresentFromRoot(std::make_shared<HostGameKit::AchievementViewController>());
}

// Reached through the manager's own AuthenticateLocalUser. The sign-in above goes straight to the
// local player and answers with "IsAuthenticated" instead.
bool GameCenter::ProcessGameCenterAuth(HostGameKit::ErrorPtr error)
{
    Send("ProcessGC", Described(error));
    return true;
}

// Unlike the other replies, this one comes on the thread of the score's completion, which is why
// Send has to work from any thread.
bool GameCenter::ScoreReported(const std::string& category, HostGameKit::ErrorPtr error)
{
    Send("ScoreSubmitted", category + "_" + Described(error));
    return true;
}

bool GameCenter::ReloadScoresComplete(const std::string& category, HostGameKit::ErrorPtr error)
{
    Send("ReloadScoresCompleted", category + "_" + Described(error));
    return true;
}

bool GameCenter::AchievementSubmitted(const std::string& identifier, HostGameKit::ErrorPtr error)
{
    Send("AchievementSubmitted", identifier + "_" + Described(error));
    return true;
}

bool GameCenter::AchievementResetResult(HostGameKit::ErrorPtr error)
{
    Send("AchievementReset", Described(error));
    return true;
}

// Sends nothing to scripts; true keeps the manager from logging a missed method.
bool GameCenter::MappedPlayerIDToPlayer(const std::optional<HostGameKit::Player>&, HostGameKit::ErrorPtr)
{
    return true;
}

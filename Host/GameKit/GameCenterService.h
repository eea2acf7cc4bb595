#pragma once
// The one local Game Center of the stand-in: whether GameKit is installed,
// the local player's session and how the next sign-in ends, the store, the
// errors injected for the next operations, the thread completions run on,
// and the Game Center views on screen. The GameKit-like classes beside it
// (LocalPlayer, Player, Score, Leaderboard, Achievement, the views) all work
// through it. Completions run in order on one thread of their own, as the
// platform's do; tests wait for them with WaitForCompletions.

#include "Host/GameKit/GameCenterStore.h"
#include "Host/GameKit/GameKitError.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace HostCoreMotion
{
class OperationQueue;
}

namespace HostGameKit
{
class GameKitViewController;

/// Posted on the main thread when the local player signs in or out.
inline constexpr const char* kPlayerAuthenticationDidChangeNotification = "GKPlayerAuthenticationDidChangeNotificationName";

/// The operations an error can be injected into.
enum class Operation
{
    Authenticate,
    LoadFriends,
    LoadPlayers,
    LoadPhoto,
    ReportScore,
    LoadScores,
    ReportAchievement,
    LoadAchievements,
    ResetAchievements,
    LoadDescriptions,
    LoadDescriptionImage,
};
/// The scenario's word for it ("auth", "score", "achievements"...).
const char* OperationName(Operation operation);
bool OperationFromName(const std::string& name, Operation& operation);

class GameCenterService
{
public:
    static GameCenterService& Shared();

    // Installation: without GameKit the framework does not load and its classes are not found.
    void SetGameKitInstalled(bool installed);
    bool IsGameKitInstalled() const;

    /// How the next sign-ins end: 0 succeeds, else the error code they fail with.
    void SetAuthenticationFailure(int code);
    /// The next operation of that kind fails with the code (once; several queue up).
    void InjectError(Operation operation, int code);
    /// The injected error due now, or null. Used by the classes beside this one.
    ErrorPtr TakeInjectedError(Operation operation);
    /// The error a signed-in operation answers with now: an injected one, or
    /// "not authenticated" while signed out; null when it may go ahead.
    ErrorPtr ErrorForSignedInOperation(Operation operation);

    // The local player's session.
    bool IsAuthenticated() const;
    /// Signs in or out; a change is posted (main thread) to observers.
    void SetAuthenticated(bool authenticated);

    /// The store file; empty: "Library/GameCenter/GameCenter.json" in the sandbox.
    /// The store is read again at the next use.
    void UseStoreFile(const std::string& path);
    std::string GetStoreFolder();
    /// A copy of the store as it is now.
    GameCenterStore Snapshot();
    /// Changes the store under its lock, then writes it (not when the file
    /// could not be read: what it holds is kept, and the change stays in memory).
    void Modify(const std::function<void(GameCenterStore&)>& change);
    /// The full path of a file named by a record, or empty when the name would leave the folder.
    std::string PathOfStoreFile(const std::string& name);

    /// Seconds since 1970 used for report dates; tests may fix it.
    int64_t Now() const;
    void SetClock(std::function<int64_t()> clock);

    /// Runs the completion later on the completion thread.
    void Complete(std::function<void()> completion);
    /// Blocks until every completion queued so far has run (not from a
    /// completion). Held completions are not waited for.
    void WaitForCompletions();
    /// While held, completions wait (the server is slow); releasing hands
    /// them on in order.
    void SetCompletionsHeld(bool held);

    // The views on screen, the last presented on top.
    void Present(std::shared_ptr<GameKitViewController> controller);
    /// Takes the controller off the screen; false when it was not there.
    bool Dismiss(const GameKitViewController* controller);
    /// The top view's Done button: its owner is told (which dismisses it).
    /// False when no view is on screen.
    bool FinishTopView();
    std::vector<std::shared_ptr<GameKitViewController>> GetPresentedViews();

    /// Back to the first state: GameKit installed, signed out, no errors,
    /// no views, the store re-read from the default file. Waits for the
    /// completions still queued.
    void ResetForTests();

private:
    GameCenterService();
    ~GameCenterService();
    GameCenterStore& LoadedStore();

    mutable std::mutex m_Lock;
    bool m_Installed = true;
    bool m_Authenticated = false;
    int m_AuthenticationFailure = 0;
    std::map<Operation, std::deque<int>> m_InjectedErrors;
    std::string m_StoreFile;
    bool m_StoreLoaded = false;
    /// False when the file could not be read: it is never written over then.
    bool m_StoreWritable = true;
    GameCenterStore m_Store;
    std::function<int64_t()> m_Clock;
    std::vector<std::shared_ptr<GameKitViewController>> m_Presented;
    bool m_CompletionsHeld = false;
    std::vector<std::function<void()>> m_HeldCompletions;
    std::unique_ptr<HostCoreMotion::OperationQueue> m_Completions;
};
} // namespace HostGameKit

/*
 * Keeps the state of the local Game Center and hands it to the classes around it. One mutex guards
 * the plain state, and it is not recursive, so code that may call back into the service
 * (completions, a view's Finish, the clock) is run after the lock is released; the change passed
 * to Modify is the exception. The store is read at first use and written after each change while
 * the file is writable. Completions go to an operation queue, or wait in a list while they are
 * held.
 */
#include "Host/GameKit/GameCenterService.h"

#include "Host/CoreMotion/OperationQueue.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/GameKit/GameKitViewControllers.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <algorithm>
#include <ctime>

namespace HostGameKit
{
namespace
{
struct OperationWord
{
    Operation operation;
    const char* word;
};
// The words scenario lines use. Both lookups below walk this table, so a new Operation needs an
// entry here or it has no name and cannot be injected from a scenario.
constexpr OperationWord kOperationWords[] = {
    {Operation::Authenticate, "auth"},
    {Operation::LoadFriends, "friends"},
    {Operation::LoadPlayers, "players"},
    {Operation::LoadPhoto, "photo"},
    {Operation::ReportScore, "score"},
    {Operation::LoadScores, "scores"},
    {Operation::ReportAchievement, "achievement"},
    {Operation::LoadAchievements, "achievements"},
    {Operation::ResetAchievements, "reset"},
    {Operation::LoadDescriptions, "descriptions"},
    {Operation::LoadDescriptionImage, "image"},
};
} // namespace

const char* OperationName(Operation operation)
{
    for (const OperationWord& entry : kOperationWords)
        if (entry.operation == operation)
            return entry.word;
    return "";
}

// `operation` is left as it was when the name is unknown, so callers must look at the result
// first.
bool OperationFromName(const std::string& name, Operation& operation)
{
    for (const OperationWord& entry : kOperationWords)
        if (name == entry.word)
        {
            operation = entry.operation;
            return true;
        }
    return false;
}

GameCenterService& GameCenterService::Shared()
{
    static GameCenterService service;
    return service;
}

// The constructor and the destructor are defined here because the header only forward-declares
// OperationQueue, and a unique_ptr needs the complete type to delete it.
GameCenterService::GameCenterService() : m_Completions(std::make_unique<HostCoreMotion::OperationQueue>()) {}

GameCenterService::~GameCenterService() = default;

void GameCenterService::SetGameKitInstalled(bool installed)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Installed = installed;
}

bool GameCenterService::IsGameKitInstalled() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Installed;
}

void GameCenterService::SetAuthenticationFailure(int code)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_AuthenticationFailure = code;
}

void GameCenterService::InjectError(Operation operation, int code)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_InjectedErrors[operation].push_back(code);
}

// A standing sign-in failure goes before the queue and does not use it up. With a standing failure
// of 2 and 5 queued for Authenticate, each call gives 2; once the failure is set back to 0, the
// next call gives 5 and the one after gives null.
ErrorPtr GameCenterService::TakeInjectedError(Operation operation)
{
    int code = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (operation == Operation::Authenticate && m_AuthenticationFailure != 0)
            code = m_AuthenticationFailure;
        auto found = m_InjectedErrors.find(operation);
        if (code == 0 && found != m_InjectedErrors.end() && !found->second.empty())
        {
            code = found->second.front();
            found->second.pop_front();
        }
    }
    return code != 0 ? MakeError(code) : nullptr;
}

// The injected error is taken first, so it is used up even while the player is signed out. The two
// calls lock separately; the caller must not hold m_Lock.
ErrorPtr GameCenterService::ErrorForSignedInOperation(Operation operation)
{
    if (ErrorPtr injected = TakeInjectedError(operation))
        return injected;
    if (!IsAuthenticated())
        return MakeError(kErrorNotAuthenticated);
    return nullptr;
}

bool GameCenterService::IsAuthenticated() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Authenticated;
}

void GameCenterService::SetAuthenticated(bool authenticated)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Setting the same state again posts nothing, so observers hear real changes only.
        if (m_Authenticated == authenticated)
            return;
        m_Authenticated = authenticated;
    }
    // Queued after the lock is released, so observers can ask the service for its state.
    HostUIKit::RunLoop::Main().PerformOnMainThread(
        [] { HostUIKit::NotificationCenter::Default().Post(kPlayerAuthenticationDidChangeNotification); });
}

void GameCenterService::UseStoreFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_StoreFile = path;
    m_StoreLoaded = false;
}

// Gives the part before the last slash: "a/b.json" gives "a", and a bare "b.json" gives ".". It
// does not read the store, so it also works before the first load.
std::string GameCenterService::GetStoreFolder()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_StoreFile.empty())
    {
        const size_t slash = m_StoreFile.rfind('/');
        return slash == std::string::npos ? std::string(".") : m_StoreFile.substr(0, slash);
    }
    return HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Library) + "/GameCenter";
}

// The caller must hold m_Lock, and the reference is good only while it does.
GameCenterStore& GameCenterService::LoadedStore()
{
    if (!m_StoreLoaded)
    {
        if (m_StoreFile.empty())
            m_StoreFile = HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Library) +
                          "/GameCenter/GameCenter.json";
        std::string error;
        // A missing file counts as readable, so a first run may create it. An existing file that
        // fails to read turns writing off until another load succeeds.
        m_StoreWritable = ReadGameCenterStore(m_StoreFile, m_Store, error);
        if (!m_StoreWritable)
            ErrorString("Game Center stand-in: the store is not read and will not be written over: " + error);
        // Set after a failure too; otherwise each use would read the broken file and log the error
        // again.
        m_StoreLoaded = true;
    }
    return m_Store;
}

GameCenterStore GameCenterService::Snapshot()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return LoadedStore();
}

void GameCenterService::Modify(const std::function<void(GameCenterStore&)>& change)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The change runs with m_Lock held, so it must not call service methods that lock, such as Now
    // or Snapshot; get such values before calling Modify.
    change(LoadedStore());
    std::string error;
    if (m_StoreWritable && !WriteGameCenterStore(m_StoreFile, m_Store, error))
        ErrorString("Game Center stand-in: " + error);
}

std::string GameCenterService::PathOfStoreFile(const std::string& name)
{
    std::string path;
    // GetStoreFolder takes the lock itself, so this must be called without it.
    if (name.empty() || !JoinPathSafe(GetStoreFolder(), name, path))
        return std::string();
    return path;
}

int64_t GameCenterService::Now() const
{
    std::function<int64_t()> clock;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Copied out so that the clock runs unlocked and may use the service itself.
        clock = m_Clock;
    }
    return clock ? clock() : static_cast<int64_t>(std::time(nullptr));
}

void GameCenterService::SetClock(std::function<int64_t()> clock)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Clock = std::move(clock);
}

void GameCenterService::Complete(std::function<void()> completion)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_CompletionsHeld)
        {
            m_HeldCompletions.push_back(std::move(completion));
            return;
        }
    }
    // Added outside the lock, which the completion may need as soon as it starts on its own
    // thread.
    m_Completions->AddOperation(std::move(completion));
}

void GameCenterService::SetCompletionsHeld(bool held)
{
    std::vector<std::function<void()>> released;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_CompletionsHeld = held;
        // Swapping empties the held list in one step under the lock; releasing when nothing is
        // held adds nothing.
        if (!held)
            released.swap(m_HeldCompletions);
    }
    for (std::function<void()>& completion : released)
        m_Completions->AddOperation(std::move(completion));
}

void GameCenterService::WaitForCompletions()
{
    // Waits without m_Lock, since the completions being waited for may take it.
    m_Completions->WaitUntilAllOperationsAreFinished();
}

void GameCenterService::Present(std::shared_ptr<GameKitViewController> controller)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Presented.push_back(std::move(controller));
}

bool GameCenterService::Dismiss(const GameKitViewController* controller)
{
    // Declared outside the locked block so that the last reference, if this is it, goes after the
    // unlock; a destructor that calls the service would otherwise deadlock.
    std::shared_ptr<GameKitViewController> keep;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto found = std::find_if(m_Presented.begin(), m_Presented.end(),
                                  [&](const auto& presented) { return presented.get() == controller; });
        if (found == m_Presented.end())
            return false;
        // Released after the lock: its owner may go with it.
        keep = std::move(*found);
        m_Presented.erase(found);
    }
    return true;
}

bool GameCenterService::FinishTopView()
{
    std::shared_ptr<GameKitViewController> top;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Presented.empty())
            return false;
        // Copied, not removed: the view stays presented until its owner calls Dismiss. The copy
        // keeps it alive through Finish, which runs unlocked because Dismiss takes the same lock.
        top = m_Presented.back();
    }
    top->Finish();
    return true;
}

std::vector<std::shared_ptr<GameKitViewController>> GameCenterService::GetPresentedViews()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Presented;
}

void GameCenterService::ResetForTests()
{
    // Held completions must be released first, as waiting does not cover them and they would stay
    // in the list. Both steps come before the state is cleared, so that completions already queued
    // do not change the fresh state afterwards.
    SetCompletionsHeld(false);
    WaitForCompletions();
    std::vector<std::shared_ptr<GameKitViewController>> presented;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Installed = true;
        m_Authenticated = false;
        m_AuthenticationFailure = 0;
        m_InjectedErrors.clear();
        m_StoreFile.clear();
        m_StoreLoaded = false;
        m_StoreWritable = true;
        m_Store = GameCenterStore();
        m_Clock = nullptr;
        // The views are moved out and destroyed when the function returns, after the unlock, for
        // the same reason as in Dismiss.
        presented.swap(m_Presented);
    }
}
} // namespace HostGameKit

#pragma once
// The managed side of the Game Center answers: native records become managed
// records (fields written by name through the write barrier, the container
// pinned while strings are made), and the calls run with the calling thread
// attached to the runtime in the domain scripts run in.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/platform/ios/gamecenter/GameCenterAnswers.h"

#include <string>
#include <vector>

/// Remembers the scripts' domain; internal calls run it on the main thread.
void RecordGameCenterScriptingDomain();

/// The managed GcLeaderboard a load answers, held weakly: a leaderboard the
/// scripts dropped gets no answers.
class ManagedLeaderboardTarget final : public GameCenterLeaderboardTarget
{
public:
    explicit ManagedLeaderboardTarget(MonoObject* leaderboard)
        : m_Leaderboard(leaderboard, ScriptingObjectHandle::kWeak)
    {
    }
    /// The last owner may be a completion thread: the handle is then freed on the main thread.
    ~ManagedLeaderboardTarget() override;
    MonoObject* Get() const { return m_Leaderboard.Get(); }

private:
    ScriptingObjectHandle m_Leaderboard;
};

/// The picture's texture as a managed object; null without an image, for an
/// image that has no texture, or once its texture is destroyed.
MonoObject* GameCenterImageToScripting(const GameCenterImagePtr& image);

GameCenterScriptAnswers& GetManagedGameCenterAnswers();

/// The UTF-8 texts of a managed string array, in order (none for null).
std::vector<std::string> ScriptingStringArrayToVector(MonoArray* array);

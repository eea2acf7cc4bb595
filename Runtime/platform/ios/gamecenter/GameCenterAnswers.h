#pragma once
// How the Game Center social platform answers scripts. The platform layer
// knows no managed types: it hands plain records to a GameCenterScriptAnswers
// installed by the scripting bindings, which turns them into managed values
// and calls the static methods of GameCenterPlatform by name (attaching the
// calling thread to the runtime when it is not the main thread). Without an
// installed one the answers go nowhere.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A picture for scripts: a photo, an achievement image or the default user
/// image (76 x 76, pixels never written, so none are kept).
struct GameCenterImage
{
    int width = 0;
    int height = 0;
    /// RGBA8, rows from the top; empty for the default user image.
    std::vector<uint8_t> pixels;
    bool isDefaultUserImage = false;
    /// The Texture2D scripts get (ARGB32, no mips); 0 when none could be made.
    int textureInstanceID = 0;
};
using GameCenterImagePtr = std::shared_ptr<const GameCenterImage>;

// The records scripts receive; an empty text reaches them as a null string.

struct GcUserProfileRecord
{
    std::string userName;
    std::string userID;
    int isFriend = 0;
    /// Null while no image is known.
    GameCenterImagePtr image;
};

struct GcAchievementDescriptionRecord
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    int hidden = 0;
    int points = 0;
};

struct GcAchievementRecord
{
    std::string identifier;
    double percentCompleted = 0.0;
    int completed = 0;
    int hidden = 0;
    /// Seconds since 1970, truncated to 32 bits.
    int32_t lastReportedDate = 0;
};

struct GcScoreRecord
{
    std::string category;
    int64_t value = 0;
    int32_t date = 0;
    std::string formattedValue;
    std::string playerID;
    int rank = 0;
};

/// The value of a queued answer that takes no argument.
constexpr int kGameCenterNoArgument = -1000;

/// The managed GcLeaderboard a load answers; the bindings keep the object.
class GameCenterLeaderboardTarget
{
public:
    virtual ~GameCenterLeaderboardTarget() = default;
};

class GameCenterScriptAnswers
{
public:
    virtual ~GameCenterScriptAnswers() = default;

    // Static methods of GameCenterPlatform, called at once on the calling thread.

    /// kGameCenterNoArgument calls the method without argument.
    virtual void CallWithInt(const char* method, int value);
    virtual void CallWithProfile(const char* method, const GcUserProfileRecord& profile, int index);
    virtual void CallWithImage(const char* method, const GameCenterImagePtr& image, int index);
    virtual void CallWithDescription(const char* method, const GcAchievementDescriptionRecord& description, int index);
    virtual void CallWithAchievements(const char* method, const std::vector<GcAchievementRecord>& achievements);
    virtual void CallWithScores(const char* method, const std::vector<GcScoreRecord>& scores);

    /// A GcLeaderboard's loaded scores: "SetScores", "SetLocalScore" (when
    /// there is a local score), "SetMaxRange", "SetTitle" on that object.
    virtual void DeliverLeaderboardScores(GameCenterLeaderboardTarget& target, const std::vector<GcScoreRecord>& scores,
                                          const GcScoreRecord* localScore, int64_t maxRange, const std::string& title);
};

/// Null puts back the one that answers nothing. Not owned.
void SetGameCenterScriptAnswers(GameCenterScriptAnswers* answers);
GameCenterScriptAnswers& GetGameCenterScriptAnswers();

/*
 * Turns each answer the platform gives scripts into a text line, and sets up and removes the world
 * the Game Center tests run in. The recorder's callbacks format their arguments and append under a
 * lock, and Take hands the lines out and empties the record. SetUp writes a known store and photo,
 * clears state left by an earlier test and installs the platform with the recorder as its
 * receiver. Settle then alternates between waiting for the service and running the player loop
 * hook until no answer is queued. TearDown undoes the global hooks and pointers before the fixture
 * and its recorder go away.
 */
#include "Runtime/platform/ios/gamecenter/tests/GameCenterTestSupport.h"

#include "Host/GameKit/GameCenterScenario.h"
#include "Host/GameKit/GameCenterService.h"
#include "Runtime/platform/ios/gamecenter/GameCenterAchievements.h"
#include "Runtime/platform/ios/gamecenter/GameCenterCallbackQueue.h"
#include "Runtime/platform/ios/gamecenter/GameCenterContext.h"
#include "Runtime/platform/ios/gamecenter/GameCenterInstall.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <sstream>

namespace
{
// An empty field is printed as "null" so that it stays visible between the commas of a line.
std::string Text(const std::string& text)
{
    return text.empty() ? "null" : text;
}

// Fields come as category, value, formatted value, player and rank, so a score of 500 by "G:2" on
// "hi" starts with "hi,500,".
std::string Score(const GcScoreRecord& score)
{
    std::ostringstream line;
    line << Text(score.category) << "," << score.value << "," << Text(score.formattedValue) << ","
         << Text(score.playerID) << ",#" << score.rank;
    return line.str();
}

// A missing image and a 0x0 image print differently, as "no image" and "0x0", so tests can tell
// them apart.
std::string Image(const GameCenterImagePtr& image)
{
    if (image == nullptr)
        return "no image";
    std::ostringstream line;
    line << (image->isDefaultUserImage ? "default " : "") << image->width << "x" << image->height;
    return line.str();
}
} // namespace

void RecordingGameCenterAnswers::Add(std::string line)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Lines.push_back(std::move(line));
}

std::vector<std::string> RecordingGameCenterAnswers::Take()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<std::string> lines;
    // Swapping under the lock empties the record in the same step, so a line is returned by one
    // Take only and later checks start afresh.
    lines.swap(m_Lines);
    return lines;
}

void RecordingGameCenterAnswers::CallWithInt(const char* method, int value)
{
    // kGameCenterNoArgument marks a call without an argument and prints as "()", while 0 prints as
    // "(0)".
    Add(std::string(method) + "(" + (value == kGameCenterNoArgument ? std::string() : std::to_string(value)) + ")");
}

void RecordingGameCenterAnswers::CallWithProfile(const char* method, const GcUserProfileRecord& profile, int index)
{
    Add(std::string(method) + "(" + Text(profile.userName) + "," + Text(profile.userID) + "," +
        std::to_string(profile.isFriend) + "," + Image(profile.image) + ")#" + std::to_string(index));
}

void RecordingGameCenterAnswers::CallWithImage(const char* method, const GameCenterImagePtr& image, int index)
{
    Add(std::string(method) + "(" + Image(image) + ")#" + std::to_string(index));
}

void RecordingGameCenterAnswers::CallWithDescription(const char* method, const GcAchievementDescriptionRecord& d,
                                                     int index)
{
    Add(std::string(method) + "(" + Text(d.identifier) + "," + Text(d.title) + "," + std::to_string(d.hidden) + "," +
        std::to_string(d.points) + ")#" + std::to_string(index));
}

void RecordingGameCenterAnswers::CallWithAchievements(const char* method,
                                                      const std::vector<GcAchievementRecord>& achievements)
{
    std::ostringstream line;
    line << method << "(";
    // The separator goes before every entry but the first, so an empty list prints as empty
    // parentheses.
    for (size_t i = 0; i < achievements.size(); ++i)
        line << (i ? ";" : "") << Text(achievements[i].identifier) << "," << achievements[i].percentCompleted << ","
             << achievements[i].completed;
    line << ")";
    Add(line.str());
}

void RecordingGameCenterAnswers::CallWithScores(const char* method, const std::vector<GcScoreRecord>& scores)
{
    std::string line = std::string(method) + "(";
    for (size_t i = 0; i < scores.size(); ++i)
        line += (i ? ";" : "") + Score(scores[i]);
    Add(line + ")");
}

// One delivery becomes three or four lines, because SetLocalScore is left out when there is no
// local score. The target is not used, and an empty title prints as nothing, not as "null".
void RecordingGameCenterAnswers::DeliverLeaderboardScores(GameCenterLeaderboardTarget&,
                                                          const std::vector<GcScoreRecord>& scores,
                                                          const GcScoreRecord* localScore, int64_t maxRange,
                                                          const std::string& title)
{
    CallWithScores("SetScores", scores);
    if (localScore != nullptr)
        Add("SetLocalScore(" + Score(*localScore) + ")");
    Add("SetMaxRange(" + std::to_string(maxRange) + ")");
    Add("SetTitle(" + title + ")");
}

void GameCenterFixture::SetUp()
{
    // The base runs first because StoreFolder builds its path on m_Temp.
    PlatformServicesFixture::SetUp();
    HostGameKit::GameCenterService& service = HostGameKit::GameCenterService::Shared();
    service.ResetForTests();
    service.UseStoreFile(StoreFolder() + "/GameCenter.json");
    std::string error;
    ASSERT_TRUE(HostGameKit::WriteGameCenterStore(StoreFolder() + "/GameCenter.json", MakeStore(), error)) << error;
    // The fixed clock makes score ages repeatable: those stamped 1699990000 are 10,000 seconds
    // old, under three hours, and the one stamped 1600000000 is more than three years old.
    service.SetClock([] { return int64_t(1700000000); });
    WritePhoto("friend2.png", 4, 3);
    // Context, achievements and queued answers are global, so leftovers are cleared before the
    // platform is installed with this test's recorder.
    ResetGameCenterContextForTests();
    ResetGameCenterAchievementsForTests();
    ClearGameCenterCallbacksForTests();
    InstallGameCenterPlatform(&m_Answers);
    HostGameKit::RegisterGameCenterScenarioService();
}

void GameCenterFixture::TearDown()
{
    HostGameKit::GameCenterService::Shared().ResetForTests();
    ClearGameCenterCallbacksForTests();
    // The recorder is a member of the fixture, so the global pointer to it must be gone before the
    // fixture is destroyed.
    SetGameCenterScriptAnswers(nullptr);
    GetPlayerSubsystemHooks().processGameCenterCallbacks = nullptr;
    ResetGameCenterContextForTests();
    ResetGameCenterAchievementsForTests();
    PlatformServicesFixture::TearDown();
}

std::string GameCenterFixture::StoreFolder() const
{
    return m_Temp / "gamecenter";
}

HostGameKit::GameCenterStore GameCenterFixture::MakeStore()
{
    HostGameKit::GameCenterStore store;
    store.localPlayer = {"G:1", "Ace", "Ace Player", false, ""};
    store.players = {{"G:2", "Bea", "Bea B", true, "friend2.png"},
                     {"G:3", "Cy", "Cy C", true, ""},
                     {"G:4", "Di", "Di D", false, ""}};
    // The scores are deliberately not in order of value: ranked from the highest they run "G:4",
    // "G:2", "G:1", "G:3", which differs from the order here.
    store.scores = {{"hi", "G:2", 500, 1699990000}, {"hi", "G:4", 900, 1699990000}, {"hi", "G:1", 300, 1699990000},
                    {"hi", "G:3", 100, 1600000000}};
    store.descriptions = {{"first", "First Steps", "Done", "Not yet", false, 10, "friend2.png"},
                          {"secret", "Secret", "Found", "Hidden", true, 50, ""}};
    store.leaderboardTitles = {{"hi", "High Scores"}};
    return store;
}

void GameCenterFixture::WritePhoto(const std::string& name, int width, int height)
{
    std::filesystem::create_directories(StoreFolder());
    png_image image;
    // libpng's simplified API needs the structure zeroed and its version set before use.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Four bytes per pixel, so the 4x3 photo takes 48 bytes, all 0x80.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0x80);
    // The row stride of 0 means tightly packed rows. A failed write returns 0, and the assertion
    // then leaves only this method: SetUp goes on with the test marked as failed.
    ASSERT_NE(png_image_write_to_file(&image, (StoreFolder() + "/" + name).c_str(), 0, pixels.data(), 0, nullptr), 0);
}

std::vector<std::string> GameCenterFixture::Settle()
{
    std::vector<std::string> lines;
    // The limit ends the loop even if answers keep queuing more.
    for (int pass = 0; pass < 100; ++pass)
    {
        // Waiting again on each pass catches work that an answer delivered in the pass before may
        // have started.
        HostGameKit::GameCenterService::Shared().WaitForCompletions();
        for (std::string& line : m_Answers.Take())
            lines.push_back(std::move(line));
        // Checked after the wait, since a completion may queue an answer. Lines taken before this
        // point came directly and get no prefix.
        if (GetQueuedGameCenterCallbackCount() == 0)
            break;
        RunHook(GetPlayerSubsystemHooks().processGameCenterCallbacks);
        for (std::string& line : m_Answers.Take())
            lines.push_back("queued " + line);
    }
    return lines;
}

void GameCenterFixture::SignIn()
{
    GameCenterAuthenticate(GetGameCenterContext());
    Settle();
}

// What happens to the preferences file when writing or reading it goes wrong.

#include "Host/Foundation/UserDefaults.h"
#include "Host/Foundation/UserDefaultsFormat.h"
#include "Runtime/platform/ios/prefs/PlayerPrefs.h"
#include "Runtime/platform/ios/prefs/tests/PrefsTestSupport.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using HostFoundation::DefaultsValue;

namespace
{
using PreferencesFileTest = PrefsFixture;

bool ParsesWithInt(const std::string& text, const std::string& key, int value)
{
    HostFoundation::DefaultsDictionary values;
    std::string error;
    if (!HostFoundation::DecodeDefaults(text, values, error))
        return false;
    auto found = values.find(key);
    return found != values.end() && found->second == DefaultsValue::Integer(value);
}

// Runs in a child process: the limit would hold for the whole test program.
// Exits 0 when the write failed and was reported.
[[noreturn]] void SyncBigValueUnderFileSizeLimit()
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    testsupport::LogCapture log;
    PlayerPrefs::SetString("big", std::string(64 * 1024, 'b'));
    const bool synced = PlayerPrefs::Sync();
    std::_Exit(!synced && log.Contains("write failed") ? 0 : 1);
}

TEST_F(PreferencesFileTest, FailedWriteIsReportedAndTheValuesAreKept)
{
    // A file where the preferences folder belongs: nothing can be written.
    PlayerPrefs::SetInt("score", 10);
    mkdir((m_Temp / "sandbox/Library").c_str(), 0755);
    testsupport::WriteText(PreferencesFolder(), "in the way");

    EXPECT_FALSE(PlayerPrefs::Sync());
    EXPECT_TRUE(m_Log.Contains("Could not write the preferences file"));
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 10);

    // Once the way is clear the same values are written.
    unlink(PreferencesFolder().c_str());
    m_Log.Clear();
    EXPECT_TRUE(PlayerPrefs::Sync());
    EXPECT_EQ(m_Log.Count(), 0u);
    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 10);
}

// A full disk (here: a file-size limit, which holds for root too) fails the
// write; the previous file stays as it was and no temporary is left.
TEST_F(PreferencesFileTest, WriteThatRunsOutOfSpaceLeavesTheOldFile)
{
    PlayerPrefs::SetInt("score", 1);
    ASSERT_TRUE(PlayerPrefs::Sync());
    const std::string before = ReadBytes(PreferencesFile());

    EXPECT_EXIT(SyncBigValueUnderFileSizeLimit(), ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(ReadBytes(PreferencesFile()), before);
    EXPECT_EQ(FolderNames(), std::set<std::string>{HostFoundation::UserDefaults::kPreferencesFileName});
}

// Until the rename the store file is the old complete file, and the new one
// is complete beside it; a crash there loses nothing.
TEST_F(PreferencesFileTest, FileIsReplacedInOneStep)
{
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Sync());
    const std::string before = ReadBytes(PreferencesFile());

    std::string seenStore;
    std::string seenTemporary;
    Defaults().SetBeforeReplaceHookForTests([&](const std::string& temporary) {
        seenStore = ReadBytes(PreferencesFile());
        seenTemporary = ReadBytes(temporary);
    });
    PlayerPrefs::SetInt("level", 2);
    ASSERT_TRUE(PlayerPrefs::Sync());
    EXPECT_EQ(seenStore, before);
    EXPECT_TRUE(ParsesWithInt(seenTemporary, "level", 2));
    EXPECT_EQ(ReadBytes(PreferencesFile()), seenTemporary);

    Defaults().SetBeforeReplaceHookForTests([](const std::string&) { std::_Exit(3); });
    PlayerPrefs::SetInt("level", 3);
    EXPECT_EXIT(PlayerPrefs::Sync(), ::testing::ExitedWithCode(3), "");
    Defaults().SetBeforeReplaceHookForTests(nullptr);

    // The process that crashed left the last good file.
    EXPECT_TRUE(ParsesWithInt(ReadBytes(PreferencesFile()), "level", 2));
    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(PreferencesFileTest, TemporaryFilesOfKilledWritesAreRemovedAtTheNextLaunch)
{
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Sync());
    Defaults().SetBeforeReplaceHookForTests([](const std::string&) { std::_Exit(3); });
    PlayerPrefs::SetInt("level", 2);
    EXPECT_EXIT(PlayerPrefs::Sync(), ::testing::ExitedWithCode(3), "");
    Defaults().SetBeforeReplaceHookForTests(nullptr);
    // The killed child left its temporary file; a file of another name beside
    // it is not the writer's and stays.
    const std::string folder = PreferencesFile().substr(0, PreferencesFile().rfind('/'));
    const std::string other = folder + "/." + HostFoundation::UserDefaults::kPreferencesFileName + ".old";
    std::ofstream(other) << "mine";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 3);

    Relaunch();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{HostFoundation::UserDefaults::kPreferencesFileName,
                                            std::string(".") + HostFoundation::UserDefaults::kPreferencesFileName +
                                                ".old"}));
    EXPECT_EQ(ReadBytes(other), "mine");
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(PreferencesFileTest, DamagedFileIsReportedAndKeptAside)
{
    const std::string good = HostFoundation::EncodeDefaults({{"k", DefaultsValue::Integer(5)}});
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"not text", std::string("\x00\x01\xFE garbage", 12)},
        {"other format", R"({"format": 2, "values": {}})"},
        {"not an object", "[1, 2, 3]"},
        {"nested too deep", R"({"format": 1, "values": {"k": )" + std::string(60000, '[') + std::string(60000, ']') +
                                "}}"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        unlink((PreferencesFile() + ".corrupt").c_str());
        PlantPreferencesFile(c.bytes);
        Relaunch();

        EXPECT_FALSE(PlayerPrefs::HasKey("k"));
        EXPECT_EQ(m_Log.Count(), 1u);
        EXPECT_TRUE(m_Log.Contains("is damaged"));
        EXPECT_EQ(ReadBytes(PreferencesFile() + ".corrupt"), c.bytes);
        EXPECT_EQ(access(PreferencesFile().c_str(), F_OK), -1);

        // The store goes on empty and writes a sound file again.
        PlayerPrefs::SetInt("k", 6);
        EXPECT_TRUE(PlayerPrefs::Sync());
        EXPECT_TRUE(ParsesWithInt(ReadBytes(PreferencesFile()), "k", 6));
    }
}

// The roster and every profile live in one file: a value that does not read
// costs that value only. The file as it was is kept beside it.
TEST_F(PreferencesFileTest, ValueThatDoesNotReadCostsOnlyThatValue)
{
    const std::string rest = R"("level": {"type": "integer", "value": 3}, "name": {"type": "string", "value": "Ada"})";
    const struct
    {
        const char* what;
        const char* entry;
    } cases[] = {
        {"value of the wrong type", R"({"type": "integer", "value": "5"})"},
        {"unknown type", R"({"type": "date", "value": 5})"},
        {"integer out of range", R"({"type": "integer", "value": 18446744073709551615})"},
        {"bad data", R"({"type": "data", "value": "abc"})"},
        {"no type", R"({"value": 5})"},
        {"not an entry", "[5]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        unlink((PreferencesFile() + ".corrupt").c_str());
        const std::string bytes = std::string(R"({"format": 1, "values": {"k": )") + c.entry + ", " + rest + "}}";
        PlantPreferencesFile(bytes);
        Relaunch();

        EXPECT_FALSE(PlayerPrefs::HasKey("k"));
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
        EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
        EXPECT_EQ(m_Log.Count(), 1u);
        EXPECT_TRUE(m_Log.Contains("do not read (\"k\")"));
        EXPECT_EQ(ReadBytes(PreferencesFile() + ".corrupt"), bytes);

        // The next save writes the values that read, and only those.
        EXPECT_TRUE(PlayerPrefs::Sync());
        HostFoundation::DefaultsDictionary saved;
        std::string error;
        ASSERT_TRUE(HostFoundation::DecodeDefaults(ReadBytes(PreferencesFile()), saved, error));
        EXPECT_EQ(saved, (HostFoundation::DefaultsDictionary{{"level", DefaultsValue::Integer(3)},
                                                              {"name", DefaultsValue::String("Ada")}}));
    }
}

TEST_F(PreferencesFileTest, SecondDamagedFileDoesNotReplaceTheFirst)
{
    PlantPreferencesFile("first bad");
    Relaunch();
    PlayerPrefs::HasKey("k");
    PlantPreferencesFile("second bad");
    Relaunch();
    PlayerPrefs::HasKey("k");

    EXPECT_EQ(ReadBytes(PreferencesFile() + ".corrupt"), "first bad");
    EXPECT_EQ(ReadBytes(PreferencesFile() + ".corrupt-1"), "second bad");
    EXPECT_EQ(m_Log.Count(), 2u);
}

// A store file that exists but cannot be read may still hold values: it is
// reported, and never written over.
TEST_F(PreferencesFileTest, UnreadableFileIsNeverOverwritten)
{
    mkdir((m_Temp / "sandbox").c_str(), 0755);
    mkdir((m_Temp / "sandbox/Library").c_str(), 0755);
    mkdir(PreferencesFolder().c_str(), 0755);
    mkdir(PreferencesFile().c_str(), 0755);
    testsupport::WriteText(PreferencesFile() + "/inside", "keep me");

    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_TRUE(m_Log.Contains("Could not read the preferences file"));
    PlayerPrefs::SetInt("k", 1);
    m_Log.Clear();
    EXPECT_FALSE(PlayerPrefs::Sync());
    EXPECT_TRUE(m_Log.Contains("could not be read and is kept"));
    EXPECT_EQ(ReadBytes(PreferencesFile() + "/inside"), "keep me");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1) << "the values stay usable in memory";
}
// A link planted at the file's name, to a device that never ends or a pipe no
// one writes, once kept the store reading or waiting for ever.
TEST_F(PreferencesFileTest, AFileThatIsNotARegularOneIsNeitherWaitedForNorReplaced)
{
    const struct
    {
        const char* what;
        bool fifo;
    } cases[] = {{"a link to /dev/zero", false}, {"a pipe no one writes", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(PreferencesFolder());
        unlink(PreferencesFile().c_str());
        ASSERT_EQ(c.fifo ? mkfifo(PreferencesFile().c_str(), 0644) : symlink("/dev/zero", PreferencesFile().c_str()), 0);
        Relaunch();
        m_Log.Clear();

        EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
        EXPECT_TRUE(m_Log.Contains("it is not a regular file; it is kept")) << c.what;
        PlayerPrefs::SetInt("k", 1);
        EXPECT_FALSE(PlayerPrefs::Sync());
        struct stat info;
        ASSERT_EQ(lstat(PreferencesFile().c_str(), &info), 0);
        EXPECT_TRUE(c.fifo ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode)) << "what was there stays";
        unlink(PreferencesFile().c_str());
    }
}
} // namespace

// Preferences a script sets in one player process are what a script of the
// next process over the same sandbox reads: the store is written on the
// quit path, with or without an explicit Save.
#include "Host/Foundation/HostFoundation.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/Mono/tests/ServicesPlayerProcess.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/player/loop/tests/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* kPrefsScript = R"(
using VeltoEngine;
namespace Game
{
    public static class Prefs
    {
        public static string Store()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.SetInt("lives", 3);
            PlayerPrefs.SetFloat("volume", 0.75f);
            PlayerPrefs.SetString("name", "Rider \u00e9");
            PlayerPrefs.SetString("user@host", "at");
            PlayerPrefs.SetInt("gone", 1);
            PlayerPrefs.DeleteKey("gone");
            Application.Quit();
            return "stored";
        }

        // Numbers are compared here, not formatted: the text is made of strings alone.
        static string Is(bool holds, string name) { return holds ? name : "!" + name; }

        public static string Read()
        {
            return Is(PlayerPrefs.GetInt("lives") == 3, "lives") + "|" +
                Is(PlayerPrefs.GetFloat("volume") == 0.75f, "volume") + "|" +
                PlayerPrefs.GetString("name") + "|" + PlayerPrefs.GetString("user_host") + "|" +
                Is(!PlayerPrefs.HasKey("gone"), "gone") + "|" +
                Is(PlayerPrefs.GetFloat("lives", -1f) == -1f, "int as float") + "|" +
                Is(PlayerPrefs.GetInt("volume", -1) == -1, "float as int") + "|" +
                PlayerPrefs.GetString("missing") + "|" + PlayerPrefs.GetString("missing", "fallback") + "|" +
                Is(PlayerPrefs.GetInt("name", 9) == 9, "string as int");
        }

        public static string ReadLives()
        {
            return Is(PlayerPrefs.GetInt("lives") == 2, "two lives");
        }

        public static string Change()
        {
            PlayerPrefs.SetInt("lives", 2);
            PlayerPrefs.Save();
            return "changed";
        }
    }
}
)";

// GoogleTest makes a new fixture object per test, so each test has its own bundle folder. Runs
// within one test share its sandbox, and with it the stored preferences.
class PrefsRelaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        fs::copy(VELTO_PLAYER_DATA_DIR, m_Bundle / "Data", fs::copy_options::recursive);
        UseScriptingTestDataFolder(m_Bundle / "Data");
        ASSERT_TRUE(CompileTestAssembly("Assembly-CSharp.dll", {{"Prefs.cs", kPrefsScript}}));
    }

    // Starts this same program again; kServicesPlayerOption sends its main down the player path.
    // Only the Store run passes quit, as Store is the one method here that calls Application.Quit.
    ChildProcessResult RunPlayer(const char* method, bool quit = false)
    {
        std::vector<std::string> arguments = {ThisProgramPath(), kServicesPlayerOption, m_Bundle.Path(),
                                              m_Bundle / "sandbox", "Prefs", method};
        if (quit)
            arguments.push_back("quit");
        return RunChildProcess(arguments);
    }

    static std::string ScriptResult(const ChildProcessResult& run)
    {
        const size_t line = run.output.find(kScriptResultLine);
        if (line == std::string::npos)
            return "no result in:\n" + run.output;
        const size_t begin = line + std::string(kScriptResultLine).size();
        return run.output.substr(begin, run.output.find('\n', begin) - begin);
    }

    testsupport::TempFolder m_Bundle;
};

TEST_F(PrefsRelaunch, ValuesStoredBeforeAScriptQuitAreReadByTheNextRun)
{
    const ChildProcessResult store = RunPlayer("Store", true);
    ASSERT_EQ(store.exitCode, 0) << store.output;
    EXPECT_EQ(ScriptResult(store), "stored");

    // Ten fields joined by "|" come back. The empty one before "fallback" is GetString("missing")
    // without a default.
    const ChildProcessResult read = RunPlayer("Read");
    ASSERT_EQ(read.exitCode, 0) << read.output;
    // "@" and "_" name one entry; values of another kind read as the default.
    EXPECT_EQ(ScriptResult(read), "lives|volume|Rider \xc3\xa9|at|gone|int as float|float as int||fallback|string as int");

    // Change saves explicitly and does not quit, the other way of writing the store. Had the 3
    // from the first run survived, ReadLives would return "!two lives".
    const ChildProcessResult change = RunPlayer("Change");
    ASSERT_EQ(change.exitCode, 0) << change.output;
    EXPECT_EQ(ScriptResult(RunPlayer("ReadLives")), "two lives");
}
} // namespace

// The player check comes before GoogleTest starts: a child must run its script and exit, not run
// the tests, which would start children of their own.
int main(int argc, char** argv)
{
    InitializeEngineCore();
    if (IsServicesPlayer(argc, argv))
        return RunServicesPlayer(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

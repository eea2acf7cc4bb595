// The databuild program as a user runs it: its exit codes, its usage, and
// messages that say where in the source they are about and nothing of the
// builder's own code.

#include "Classes/tests/ProcessRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

class DataBuildProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velto-databuild-program-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const fs::path path = fs::path(m_Folder) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }

    std::string m_Folder;
};

TEST_F(DataBuildProgram, AFaultySourceIsNamedByFileAndLineAloneAndNothingIsWritten)
{
    struct Case
    {
        const char* what;
        const char* file;
        const char* text;
        /// The whole message after "<source folder>/".
        const char* message;
    };
    const Case cases[] = {
        {"an unknown class", "mainData.json", "{\"objects\": [\n  {\"id\": 1, \"class\": \"PlayerSettings\"},\n"
                                              "  {\"id\": 4, \"class\": \"Teapot\"}\n]}\n",
         "mainData.json:3: object 4 (Teapot): unknown class"},
        {"a script that does not compile", "Scripts/Broken.cs", "class Broken { int x = ; }\n",
         "Broken.cs(1,23): error CS1525: Unexpected symbol `;'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(fs::path(m_Folder) / "Assets", ignored);
        Write(std::string("Assets/") + c.file, c.text);
        const std::string data = m_Folder + "/Data";
        const ShellTests::RunResult run = ShellTests::RunProgram({VELTO_DATABUILD, m_Folder + "/Assets", data}, {});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The builder's own files and lines are no business of the user's.
        EXPECT_EQ(run.output.find(".cpp:"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(data)) << run.output;
    }
}

// A build with script objects prints the files it wrote, and what the
// scripting runtime says as it starts and loads the assemblies only when
// asked. Its compile leaves no scratch folder and clears those of builders
// that are gone (a killed one leaves its own), but not those of running ones.
TEST_F(DataBuildProgram, AScriptedBuildPrintsItsFilesAndClearsTheScratchOfGoneBuilders)
{
    const fs::path fixture = VELTO_SCRIPTED_SCENE_FIXTURE;
    fs::copy(fixture / "sources", fs::path(m_Folder) / "Assets", fs::copy_options::recursive);
    fs::create_directories(fs::path(m_Folder) / "Assets/Scripts");
    fs::copy(fixture / "SceneScripts.cs", fs::path(m_Folder) / "Assets/Scripts/SceneScripts.cs");
    const fs::path scratch = fs::path(m_Folder) / "tmp";
    // A process ID above any the system gives out, and this test's own.
    const fs::path gone = scratch / "velto-databuild-2147483646-AbCdEf";
    const fs::path running = scratch / ("velto-databuild-" + std::to_string(getpid()) + "-GhIjKl");
    Write("tmp/velto-databuild-2147483646-AbCdEf/Game.dll", "half a compile");
    fs::create_directories(running);
    const std::vector<std::string> environment = {"TMPDIR=" + scratch.string()};

    const std::string runtimeLines[] = {"Mono path[0]", "Using default runtime", "Begin MonoManager ReloadAssembly",
                                        "into Velto Child Domain"};
    const ShellTests::RunResult quiet =
        ShellTests::RunProgram({VELTO_DATABUILD, m_Folder + "/Assets", m_Folder + "/Data"}, environment);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_NE(quiet.output.find("databuild: " + m_Folder + "/Data/scriptedScene (8 objects)"), std::string::npos)
        << quiet.output;
    for (const std::string& line : runtimeLines)
        EXPECT_EQ(quiet.output.find(line), std::string::npos) << quiet.output;
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{running.filename().string()});

    const ShellTests::RunResult verbose =
        ShellTests::RunProgram({VELTO_DATABUILD, "--verbose", m_Folder + "/Assets", m_Folder + "/Data"}, environment);
    ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
    for (const std::string& line : runtimeLines)
        EXPECT_NE(verbose.output.find(line), std::string::npos) << verbose.output;
}

TEST_F(DataBuildProgram, UsageAndTheListOfClasses)
{
    const struct
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* shows;
    } cases[] = {
        {{}, 2, "usage: databuild SOURCE DATA"},
        {{"only-one"}, 2, "usage: databuild SOURCE DATA"},
        {{"--help"}, 0, "databuild --classes"},
        {{"--verbose", "only-one"}, 2, "usage: databuild SOURCE DATA"},
        {{"--classes"}, 0, "\nTransform (4)\n  m_GameObject                      reference to GameObject\n"},
        {{"--classes"}, 0, "the engine's script components: VeltoEngine.Terrain"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> arguments{VELTO_DATABUILD};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "no arguments");
        const ShellTests::RunResult run = ShellTests::RunProgram(arguments, {});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.shows), std::string::npos) << run.output;
    }
}

} // namespace

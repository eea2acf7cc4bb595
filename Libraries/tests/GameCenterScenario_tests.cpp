// The player program takes the Game Center stand-in's scenario lines: good
// lines pass silently, bad ones are warned about with the line that said them.
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
// Runs a shell command to its end and returns what it printed. The appended redirection folds the
// error stream into the same pipe, so warnings are found whichever stream carries them. If the
// pipe cannot be opened, exitCode is left as the caller set it, so callers start it at a failing
// value.
std::string RunCommand(const std::string& command, int& exitCode)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, read);
    const int status = pclose(pipe);
    // A process ended by a signal has no exit status, so it is reported as -1 and cannot pass for
    // a clean 0.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST(GameCenterScenario, ThePlayerHandsServiceLinesToTheStandIn)
{
    testsupport::TempFolder temp;
    const std::string scenario = temp / "gamecenter.txt";
    // The unnamed stream closes at the end of this statement, which puts the script on disk before
    // the player starts.
    std::ofstream(scenario) << "2 service gamecenter auth-fail 4\n"
                               "3 service gamecenter error score 3\n"
                               "4 service gamecenter hold\n"
                               "5 service gamecenter release\n"
                               "6 service gamecenter dismiss\n"
                               "7 service gamecenter error teleport 3\n"
                               "10 terminate\n";
    int exitCode = -1;
    const std::string output = RunCommand("env VELTO_SANDBOX_ROOT='" + (temp / "sandbox") + "' '" VELTO_PLAYER
                                   "' -headless -datafolder '" VELTO_DATA_DIR "' -scenario '" + scenario + "'",
                                   exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_EQ(output.find("no service 'gamecenter'"), std::string::npos) << output;
    EXPECT_NE(output.find("gamecenter.txt:5: service gamecenter dismiss: no Game Center view is on screen"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("gamecenter.txt:6: service gamecenter error: unknown Game Center operation 'teleport'"),
              std::string::npos)
        << output;
    for (const char* accepted : {"gamecenter.txt:1:", "gamecenter.txt:2:", "gamecenter.txt:3:", "gamecenter.txt:4:"})
        EXPECT_EQ(output.find(accepted), std::string::npos) << accepted << "\n" << output;
}
} // namespace

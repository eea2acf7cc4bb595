// The race scene of the game's Data folder in the player: its loading with
// the longest mountain over an empty scene's, a frame of the bot's run (alone
// and over the run course fixture's), the run's peak memory over the demo's
// and a frame of the bot's run with its tricks over the untouched ride's, by
// the children's processor time (game/tests/race_bench.py runs them); passes
// on its ratio lines.

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const std::string command = std::string("\"") + VELTO_PYTHON + "\" \"" + GAME_TESTS_DIR + "/race_bench.py\"" +
                                " --player \"" + PLAYER_PATH + "\" --databuild \"" + DATABUILD_PATH + "\"" +
                                " --data \"" + GAME_DATA_DIR + "\" --source \"" + GAME_SOURCE_DIR + "\"" +
                                " --probes \"" + GAME_PROBES_DIR + "\" --demo \"" + DEMO_DATA_DIR + "\"" +
                                " --fixture \"" + FIXTURE_DATA_DIR + "\"" +
                                " --work \"" + WORK_DIR + "\"";
    std::fflush(stdout);
    const int status = std::system(command.c_str());
    return status == 0 ? 0 : 1;
}

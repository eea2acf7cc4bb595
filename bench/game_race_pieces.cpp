// The race scene with every course piece: a frame of the bot's run on mountain 14 over one on
// mountain 11, the race scene's loading with each, and the Data folder's kinds against their
// budgets, by the children's processor time (game/tests/race_pieces_bench.py runs them); passes on
// its ratio lines.

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const std::string command = std::string("\"") + VELTO_PYTHON + "\" \"" + GAME_TESTS_DIR +
                                "/race_pieces_bench.py\"" + " --player \"" + PLAYER_PATH + "\" --databuild \"" +
                                DATABUILD_PATH + "\"" + " --data \"" + GAME_DATA_DIR + "\" --source \"" +
                                GAME_SOURCE_DIR + "\"" + " --probes \"" + GAME_PROBES_DIR + "\"" + " --work \"" +
                                WORK_DIR + "\"";
    std::fflush(stdout);
    const int status = std::system(command.c_str());
    return status == 0 ? 0 : 1;
}

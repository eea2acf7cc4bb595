// The whole game headless with loads paced by their data against the real
// clock's pacing: a race frame's processor time and the run's time to the
// main menu (game/tests/replay_bench.py runs them); passes on its ratio
// lines.

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const std::string command = std::string("\"") + VELTO_PYTHON + "\" \"" + GAME_TESTS_DIR + "/replay_bench.py\"" +
                                " --player \"" + PLAYER_PATH + "\" --data \"" + GAME_DATA_DIR + "\"" +
                                " --work \"" + WORK_DIR + "\"";
    std::fflush(stdout);
    const int status = std::system(command.c_str());
    return status == 0 ? 0 : 1;
}

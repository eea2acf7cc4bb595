// The ghost race, the dressing, the blink and the recording, timed inside the
// player (their scripts need the engine's game objects, which the plain
// scripting host does not make): runs the game's ghost benchmark probe on
// its fixture and passes on its ratio and figure lines.

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const std::string command = std::string("\"") + VELTO_PYTHON + "\" \"" + GAME_TESTS_DIR + "/ghost_bench.py\"" +
                                " --databuild \"" + DATABUILD_PATH + "\" --player \"" + PLAYER_PATH + "\"" +
                                " --managed \"" + ENGINE_MANAGED_DIR + "\" --managed \"" + GAME_MANAGED_DIR + "\"" +
                                " --managed \"" + GAME_PROBES_DIR + "\" --fixtures \"" + GAME_TESTS_DIR +
                                "/fixtures\" --work \"" + WORK_DIR + "\"";
    std::fflush(stdout);
    const int status = std::system(command.c_str());
    return status == 0 ? 0 : 1;
}

// The ghost race, the dressing, the blink and the recording, the rider's
// step and the sound manager's one-shot, timed inside the player (their
// scripts need the engine's game objects, which the plain scripting host
// does not make): runs the game's benchmark probes on their fixture and
// passes on their ratio and figure lines.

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

// The shipped main menu's refresh with its settings panel open and its
// intro animators running, against the menu without them
// (game/tests/menu_panels_bench.py runs it); passes on its ratio line.

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const std::string command = std::string("\"") + VELTO_PYTHON + "\" \"" + GAME_TESTS_DIR +
                                "/menu_panels_bench.py\"" + " --player \"" + PLAYER_PATH + "\" --data \"" +
                                GAME_DATA_DIR + "\" --source \"" + GAME_SOURCE_DIR + "\" --databuild \"" +
                                DATABUILD_PATH + "\" --work \"" + WORK_DIR + "\"";
    std::fflush(stdout);
    const int status = std::system(command.c_str());
    return status == 0 ? 0 : 1;
}

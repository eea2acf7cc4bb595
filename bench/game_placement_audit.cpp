// The placement audit's two outside programs over the game's Data folder:
// the script lister over its Managed folder and the reader decoding every
// behaviour of every file, by wall time (game/tests/placement_check.py
// --bench runs them); passes on its ratio line.

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const std::string command = std::string("\"") + VELTO_PYTHON + "\" \"" + GAME_TESTS_DIR +
                                "/placement_check.py\" --bench --data \"" + GAME_DATA_DIR + "\" --lister \"" +
                                LISTER_PATH + "\" --mono \"" + MONO_PATH + "\" --databuild \"" + DATABUILD_PATH +
                                "\" --work \"" + WORK_DIR + "\"";
    std::fflush(stdout);
    const int status = std::system(command.c_str());
    return status == 0 ? 0 : 1;
}

// The Data folder's room: loading the race scene and the peak memory of a
// run of mountain 11, each over the same with the content the game had at
// four texels a device pixel, by the children's processor time and peak
// resident size (game/tests/room_bench.py runs them); passes on its ratio
// lines.

#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const std::string command = std::string("\"") + VELTO_PYTHON + "\" \"" + GAME_TESTS_DIR + "/room_bench.py\"" +
                                " --player \"" + PLAYER_PATH + "\" --databuild \"" + DATABUILD_PATH + "\"" +
                                " --data \"" + GAME_DATA_DIR + "\" --source \"" + GAME_SOURCE_DIR + "\"" +
                                " --probes \"" + GAME_PROBES_DIR + "\" --glyphs \"" + GLYPH_REFERENCE + "\"" +
                                " --work \"" + WORK_DIR + "\"";
    std::fflush(stdout);
    const int status = std::system(command.c_str());
    return status == 0 ? 0 : 1;
}

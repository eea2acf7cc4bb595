// Text a server answers into the game's JSON tree (rosters, ghosts, leader
// boards): whatever the bytes, parsing and printing never throw, and the
// tree printed, parsed again and printed again gives the same text, compact
// and pretty. The runtime starts once, in the initializer.

#include "game/tests/host/GameScriptHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* kHarness = R"(
using System.Text;
using Json;
namespace GameFuzz
{
    public static class Tree
    {
        // The two prints go to the error stream when they differ.
        static bool Same(string printed, bool pretty)
        {
            JSONObject tree = JSONObject.Create(printed);
            string again = pretty ? tree.Print(true) : tree.Print();
            if (again == printed)
                return true;
            System.Console.Error.WriteLine("first:  " + printed);
            System.Console.Error.WriteLine("second: " + again);
            return false;
        }

        public static int RoundTrip(byte[] data)
        {
            string text = new UTF8Encoding(false).GetString(data);
            JSONObject tree = JSONObject.Create(text);
            if (!Same(tree.Print(), false))
                return 1;
            if (!Same(tree.Print(true), true))
                return 2;
            return 0;
        }
    }
}
)";

MonoMethod* g_RoundTrip = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_RoundTrip = StartGameByteHarness("GameFuzzTree.dll", {"Tree.cs", kHarness}, "GameFuzz", "Tree", "RoundTrip");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int code = CallGameByteHarness(g_RoundTrip, data, size, "fuzz_game_json", "the tree threw");
    if (code != 0)
    {
        std::fprintf(stderr, "fuzz_game_json: the %s print changed on a second round\n", code == 1 ? "compact" : "pretty");
        std::abort();
    }
    return 0;
}

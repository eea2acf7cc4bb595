// The score server's leaderboard answer into the leaderboard's list reader:
// the bytes as UTF-8 JSON, read into a tree and then into ranked rows around
// the player's time and rank, which the first two bytes pick. Whatever the
// answer holds (missing arrays, entries without a time or id, texts that are
// no numbers), the reader keeps what it can read and never throws.
// The runtime starts once, in the initializer.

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
using Screens;
namespace GameFuzz
{
    public static class LeaderboardAnswers
    {
        public static int Feed(byte[] data)
        {
            if (data.Length < 2)
                return 0;
            float time = data[0] / 4f;
            int rank = data[1] - 8;
            string text = new UTF8Encoding(false).GetString(data, 2, data.Length - 2);
            return LeaderboardController.ParseList(JSONObject.Create(text), time, rank).Count;
        }
    }
}
)";

MonoMethod* g_Feed = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Feed = StartGameByteHarness("GameFuzzLeaderboard.dll", {"LeaderboardAnswers.cs", kHarness}, "GameFuzz", "LeaderboardAnswers", "Feed");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CallGameByteHarness(g_Feed, data, size, "fuzz_game_leaderboard", "the list reader threw");
    return 0;
}

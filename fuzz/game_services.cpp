// Server answers and stored texts into the game's services: ghost texts,
// player records, catalogue texts, the entries config and the reply shape
// check. The first byte picks the reader, the rest is its input as UTF-8.
// Whatever the bytes, the readers answer, refuse or log; none throws.
// The runtime starts once, in the initializer.

#include "game/tests/host/GameScriptHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* kHarness = R"(
using System;
using System.Collections.Generic;
using System.Text;
using Json;
using Services;
namespace GameFuzz
{
    public static class ServiceReplies
    {
        public static int Feed(byte[] data)
        {
            if (data.Length == 0)
                return 0;
            string text = new UTF8Encoding(false).GetString(data, 1, data.Length - 1);
            switch (data[0] % 5)
            {
                case 0:
                    GhostFormat.Parse(text, new List<string>());
                    return 0;
                case 1:
                    PlayerRecord.Parse(7, JSONObject.Create(text));
                    return 0;
                case 2:
                    ProductService.ParseProducts(text);
                    return 0;
                case 3:
                    EntriesConfigLoader.LoadEntries(text);
                    return 0;
                default:
                    return ReplyShape.IsWhole(text) ? 1 : 0;
            }
        }
    }
}
)";

MonoMethod* g_Feed = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Feed = StartGameByteHarness("GameFuzzServices.dll", {"ServiceReplies.cs", kHarness}, "GameFuzz", "ServiceReplies", "Feed");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CallGameByteHarness(g_Feed, data, size, "fuzz_game_services", "a reader threw what it should not");
    return 0;
}

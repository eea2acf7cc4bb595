// Stored and downloaded texts into the game's scripts: a profile's saved
// document (any text read as the profile's progress), LZMA streams and the
// serialised string records a server sends. The first byte picks the
// reader, the rest is its input. Whatever the bytes, the readers answer or
// refuse with their own errors (invalid data, bad Base64) and never throw
// anything else. The runtime starts once, in the initializer.

#include "game/tests/host/GameScriptHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* kHarness = R"(
using System;
using System.IO;
using System.Runtime.Serialization;
using System.Text;
using Compression;
using Profile;
using Util;
namespace GameFuzz
{
    public static class Saved
    {
        public static int Feed(byte[] data)
        {
            if (data.Length == 0)
                return 0;
            byte[] input = new byte[data.Length - 1];
            Buffer.BlockCopy(data, 1, input, 0, input.Length);
            string text = new UTF8Encoding(false).GetString(input);
            switch (data[0] % 3)
            {
                case 0:
                    // The profile without its constructor, which reads the preferences.
                    PlayerObj profile = (PlayerObj)FormatterServices.GetUninitializedObject(typeof(PlayerObj));
                    if (text.Length > 0)
                        profile.ReadSave(text);
                    return 0;
                case 1:
                    try { LzmaHelper.DecompressBytes(input); }
                    catch (InvalidDataException) { }
                    return 0;
                default:
                    try { Helpers.DeserializeText(text); }
                    catch (InvalidDataException) { }
                    catch (FormatException) { }
                    return 0;
            }
        }
    }
}
)";

MonoMethod* g_Feed = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Feed = StartGameByteHarness("GameFuzzSaved.dll", {"Saved.cs", kHarness}, "GameFuzz", "Saved", "Feed");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CallGameByteHarness(g_Feed, data, size, "fuzz_game_saved_state", "a reader threw what it should not");
    return 0;
}

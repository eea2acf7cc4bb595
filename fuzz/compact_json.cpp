// Text the pending hit store reads back from the preferences (any text a
// damaged or edited file holds) into the compact JSON reader: whatever the
// bytes, reading and writing never throw, and the value written, read again
// and written again gives the same text. The runtime starts once, in the
// initializer.

#include "game/tests/host/GameScriptHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* kHarness = R"(
using System.Text;
using Analytics;
namespace GameFuzz
{
    public static class Compact
    {
        public static int RoundTrip(byte[] data)
        {
            string text = new UTF8Encoding(false).GetString(data);
            string written = JsonText.Serialize(JsonText.Deserialize(text));
            string again = JsonText.Serialize(JsonText.Deserialize(written));
            if (again == written)
                return 0;
            System.Console.Error.WriteLine("first:  " + written);
            System.Console.Error.WriteLine("second: " + again);
            return 1;
        }
    }
}
)";

MonoMethod* g_RoundTrip = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_RoundTrip = StartGameByteHarness("GameFuzzCompact.dll", {"Compact.cs", kHarness}, "GameFuzz", "Compact", "RoundTrip");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int code = CallGameByteHarness(g_RoundTrip, data, size, "fuzz_compact_json", "the reader or writer threw");
    if (code != 0)
    {
        std::fprintf(stderr, "fuzz_compact_json: the text changed on a second round\n");
        std::abort();
    }
    return 0;
}

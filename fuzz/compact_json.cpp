// Text the pending hit store reads back from the preferences (any text a
// damaged or edited file holds) into the compact JSON reader: whatever the
// bytes, reading and writing never throw, and once written and read back a
// second time, the value written again gives the same text. The second round
// is needed because a double is written as its own text, which can lack a
// "." (1.0e36 writes 1E+36), and the reader reads a number without one as an
// integer (1E+36 reads as 0). The runtime starts once, in the initializer.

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
            string first = JsonText.Serialize(JsonText.Deserialize(text));
            string written = JsonText.Serialize(JsonText.Deserialize(first));
            string again = JsonText.Serialize(JsonText.Deserialize(written));
            if (again == written)
                return 0;
            System.Console.Error.WriteLine("second: " + written);
            System.Console.Error.WriteLine("third:  " + again);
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
        std::fprintf(stderr, "fuzz_compact_json: the text changed on a third round\n");
        std::abort();
    }
    return 0;
}

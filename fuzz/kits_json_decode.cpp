// Text a server or a plug-in answers, through the REST kit's readers: both
// JSON engines (decoded, encoded again and pretty-printed), the
// video-sharing codec, the pretty printer over the raw text, and the OAuth
// answer and query splitters. Each input ends in a value, null or one of
// the readers' documented exceptions, within a second. The runtime starts
// once, in the initializer.

#include "game/tests/host/GameScriptHost.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Each reader has its own try block, so an exception allowed for one neither skips the readers
// after it nor excuses them: a FormatException from the strategy engine still leaves Run, while
// the same type from the other engine is caught. Invalid UTF-8 does not throw here, since this
// encoding puts replacement characters in its place. The engine switch is static and outlives the
// call, so the finally block resets it even when an exception escapes.
const char* kHarness = R"(
using System;
using System.Text;
using RestKit;
namespace KitsFuzz
{
    public static class Readers
    {
        public static int Run(byte[] data)
        {
            string text = new UTF8Encoding(false).GetString(data);
            try
            {
                JsonCodec.useStrategyEngine = true;
                object value = JsonCodec.Decode(text);
                JsonFormatter.PrettyPrint(JsonCodec.Encode(value));
            }
            catch (ArgumentOutOfRangeException)
            {
                // A \u escape naming a lone low surrogate.
            }
            try
            {
                JsonCodec.useStrategyEngine = false;
                object value = JsonCodec.Decode(text);
                JsonFormatter.PrettyPrint(JsonCodec.Encode(value));
            }
            catch (FormatException)
            {
                // A number run the float parser refuses.
            }
            catch (OverflowException)
            {
                // A number beyond the 64-bit float range.
            }
            finally
            {
                JsonCodec.useStrategyEngine = true;
            }
            try
            {
                ReelcastJson.Encode(ReelcastJson.Decode(text));
            }
            catch (FormatException)
            {
                // A \u escape without four hexadecimal digits.
            }
            JsonFormatter.PrettyPrint(text);
            string unused = new OAuthResponse(text)["oauth_token"];
            UrlHelpers.ParseQueryText(text);
            try
            {
                OAuthSigner.ExtractQueryParameters(text);
            }
            catch (ArgumentException)
            {
                // A repeated parameter name.
            }
            return 0;
        }
    }
}
)";

MonoMethod* g_Run = nullptr;

// A file that cannot be opened gives an empty string, not an error, so the caller must test for
// emptiness.
std::string ReadSource(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string codec = ReadSource(VELTO_REELCAST_JSON_SOURCE);
    // The emptiness test comes first, so the runtime is not started without the codec's source.
    // Both sources are compiled into one assembly, which lets Run call ReelcastJson directly.
    if (codec.empty() || !StartGameScripts("KitsFuzzReaders.dll", {{"Readers.cs", kHarness}, {"ReelcastJson.cs", codec}}))
        std::abort();
    g_Run = FindGameMethod("KitsFuzz", "Readers", "Run", 1);
    if (g_Run == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Mono takes a reference-type argument as the object pointer itself, not as the address of a
    // variable holding it.
    void* arguments[] = {NewGameByteArray(data, size)};
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    // Run is static, hence the null instance. Whatever it leaves uncaught is stored in exception.
    mono_runtime_invoke(g_Run, nullptr, arguments, &exception);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (exception != nullptr)
    {
        std::fprintf(stderr, "fuzz_kits_json_decode: a reader threw an undocumented exception\n");
        // Aborting is what makes the fuzzer keep this input as a failure; a plain return would
        // count as a pass.
        std::abort();
    }
    // The limit covers all the readers together, both engines included; exactly 1.0 s still
    // passes.
    if (seconds > 1.0)
    {
        std::fprintf(stderr, "fuzz_kits_json_decode: the readers took %.2f s\n", seconds);
        std::abort();
    }
    return 0;
}

// A target with a planted fault, for the replay tool's own test: an input
// starting with "crash" aborts it, as a real fault ends a replay.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 5 && std::memcmp(data, "crash", 5) == 0)
        std::abort();
    return 0;
}

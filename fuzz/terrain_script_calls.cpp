// Scripts' calls on a terrain asset and a terrain component from arbitrary
// bytes, run by a C# driver (terrain_script_calls_driver.cs) in the embedded
// runtime over the engine module: random rectangles, arrays of the wrong
// size (also through the hidden writing calls, as reflection reaches them),
// NaN and huge values. No call may crash or raise an exception its class
// does not document.

#include "KitDriverFuzz.h"

namespace
{
const KitDriverFuzz kTerrainScriptFuzz = {"terrain_script_calls", nullptr, VELTO_TERRAIN_SCRIPT_FUZZ_DRIVER,
                                          "TerrainScriptFuzz.dll"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return StartKitDriverFuzz(kTerrainScriptFuzz, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunKitDriverFuzz(data, size);
}

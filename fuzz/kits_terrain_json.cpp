// Bytes as text for the terrain kit's documents, run by a C# driver
// (kits_terrain_json_driver.cs) in the embedded runtime over the kit
// assembly: the kit's JSON reader, then the FromText of a path, a terrain
// material and a terrain's settings. Every input ends in a value or a
// managed exception (the driver takes those), never in a crash; a value's
// text reads back to itself, and no input may take a second.

#include "KitDriverFuzz.h"

namespace
{
const KitDriverFuzz kTerrainFuzz = {"kits_terrain_json", "Assembly-CSharp-firstpass.dll", VELTO_TERRAIN_FUZZ_DRIVER,
                                    "TerrainFuzz.dll"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return StartKitDriverFuzz(kTerrainFuzz, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunKitDriverFuzz(data, size);
}

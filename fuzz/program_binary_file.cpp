// The reader of program-binary cache files on arbitrary bytes: a file is
// split into its format code and the binary handed to the driver, and the
// binary must lie inside what was read, whatever the file holds. Whether the
// driver takes the binary is its own check (a refused one is compiled
// instead); this target fuzzes what the engine does before that.

#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ProgramBinaryFile file;
    if (!ParseProgramBinaryFile(data, size, file))
        return 0;
    if (file.binary < data || file.binarySize == 0 || file.binary + file.binarySize != data + size)
        std::abort();
    // The driver reads every byte it is given.
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < file.binarySize; ++i)
        sum = sum + file.binary[i];
    // Names of variants whose sources are pieces of the input.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = GetProgramBinaryFileName(text.substr(0, size / 2), text.substr(size / 2));
    if (name.size() != 32)
        std::abort();
    return 0;
}

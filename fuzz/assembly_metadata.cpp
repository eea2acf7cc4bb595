// Script assemblies on arbitrary bytes, through the metadata check the
// scripting manager runs before the runtime sees an assembly of the Data folder.

#include "Runtime/Mono/assemblies/AssemblyMetadataCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    CheckAssemblyMetadata(data, size, error);
    return 0;
}

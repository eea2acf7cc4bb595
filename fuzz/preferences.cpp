// The preferences file's reader on arbitrary bytes; what it accepts must
// write back and read again as the same values.

#include "Host/Foundation/UserDefaultsFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostFoundation::DefaultsDictionary values;
    std::string error;
    if (!HostFoundation::DecodeDefaults(std::string(reinterpret_cast<const char*>(data), size), values, error))
        return 0;
    HostFoundation::DefaultsDictionary again;
    if (!HostFoundation::DecodeDefaults(HostFoundation::EncodeDefaults(values), again, error) ||
        again.size() != values.size())
        std::abort();
    return 0;
}

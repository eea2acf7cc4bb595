// The Game Center store file on arbitrary bytes, read from the sandbox's
// place for it; what it accepts must write back and read again.

#include "Host/GameKit/GameCenterStore.h"

#include "fuzz/FuzzInputFile.h"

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
    const std::string path = WriteFuzzInputFile("GameCenter.json", data, size);
    HostGameKit::GameCenterStore store;
    std::string error;
    if (!HostGameKit::ReadGameCenterStore(path, store, error))
        return 0;
    HostGameKit::GameCenterStore again;
    if (!HostGameKit::WriteGameCenterStore(path, store, error) || !HostGameKit::ReadGameCenterStore(path, again, error))
        std::abort();
    return 0;
}

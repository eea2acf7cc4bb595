// Sealed packets on arbitrary bytes: the input is cut into packets (a
// length byte, then that many bytes), each opened under one fixed key. None
// opens (the key is not the input's to know) and none crashes; a packet the
// kit sealed itself, with one byte of the input flipped into it, never
// opens either, and the untouched one opens once only.

#include "Host/TransportKit/KitSeal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace TransportKit::Seal;
    Key key{};
    key[0] = 0x5A;
    Opener opener(key);
    std::vector<uint8_t> plain;
    size_t at = 0;
    while (at < size)
    {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        if (opener.Open(data + at + 1, length, plain))
            std::abort();
        at += 1 + length;
    }
    if (size < 2)
        return 0;
    Sealer sealer(key);
    std::vector<uint8_t> sealed = sealer.Seal(data, size);
    const size_t flip = data[0] % sealed.size();
    std::vector<uint8_t> tampered = sealed;
    tampered[flip] ^= uint8_t(data[1] | 1);
    Opener fresh(key);
    if (fresh.Open(tampered.data(), tampered.size(), plain))
        std::abort();
    if (!fresh.Open(sealed.data(), sealed.size(), plain) || plain.size() != size ||
        fresh.Open(sealed.data(), sealed.size(), plain))
        std::abort();
    return 0;
}

// The serializer reading arbitrary bytes: the first byte picks the mode,
// the next bytes the previous record's length and the kinds to read, the
// rest is the stream. Nothing may fail but the no-error flag, and the new
// record grows by each kind's size.

#include "Runtime/network/bitstream/DeltaBitStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const bool delta = (data[0] & 1) != 0;
    const size_t recordLength = std::min<size_t>(data[1], size - 2);
    const uint8_t* record = data + 2;
    const size_t kinds = std::min<size_t>(data[0] >> 1, size - 2 - recordLength);
    const uint8_t* kind = record + recordLength;
    const uint8_t* bytes = kind + kinds;
    TransportKit::BitStream stream(bytes, static_cast<uint32_t>(size - 2 - recordLength - kinds));
    std::vector<uint8_t> next;
    DeltaBitStream plain(stream, true);
    DeltaBitStream deltaStream(stream, next, record, static_cast<int>(recordLength), true);
    DeltaBitStream& serializer = delta ? deltaStream : plain;
    for (size_t i = 0; i < kinds; ++i)
    {
        const size_t before = next.size();
        size_t expected = 0;
        switch (kind[i] % 9)
        {
            case 0: { bool v = false; serializer.Serialize(v); expected = 1; break; }
            case 1: { char v = 0; serializer.Serialize(v); expected = 1; break; }
            case 2: { int16_t v = 0; serializer.Serialize(v); expected = 2; break; }
            case 3: { int32_t v = 0; serializer.Serialize(v); expected = 4; break; }
            case 4: { float v = 0; serializer.Serialize(v, 0.01f); expected = 4; break; }
            case 5: { Vector3f v(0, 0, 0); serializer.Serialize(v, 0.01f); expected = 12; break; }
            case 6: { Quaternionf v(0, 0, 0, 1); serializer.Serialize(v, 0.01f); expected = 16; break; }
            case 7: { NetworkViewID v; serializer.Serialize(v); expected = 12; break; }
            case 8:
            {
                std::string v;
                serializer.Serialize(v);
                if (v.size() >= kMaximumSerializedStringLength)
                    std::abort();
                expected = 4 + v.size();
                break;
            }
        }
        if (delta && next.size() - before != expected)
            std::abort();
    }
    return 0;
}

#include "Runtime/animation/sarvel/names/NameID.h"

#include <zlib.h>

namespace sarvel
{
uint32_t NameID(const void* bytes, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const Bytef* data = static_cast<const Bytef*>(bytes);
    // zlib takes lengths as uInt: long names go in pieces.
    while (size > 0)
    {
        const uInt piece = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
        crc = crc32(crc, data, piece);
        data += piece;
        size -= piece;
    }
    return static_cast<uint32_t>(crc);
}
} // namespace sarvel

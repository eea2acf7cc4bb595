#include "Runtime/objects/streaming/Crc32.h"

#include <zlib.h>

uint32_t Crc32Begin()
{
    return 0xFFFFFFFFu;
}

uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length)
{
    if (length == 0)
        return crc;  // zlib answers a null buffer with its initial value
    // zlib takes and gives the complemented value; its tables are built once
    // per process on first use.
    return ~static_cast<uint32_t>(crc32_z(~crc, static_cast<const Bytef*>(bytes), length));
}

uint32_t Crc32End(uint32_t crc)
{
    return ~crc;
}

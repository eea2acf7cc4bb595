/*
 * Walks the chunks of a big-endian FORM container and fills a PCMLayout that says where the frames
 * lie and how to read them; no samples are decoded here. COMM gives channels, width, rate and, for
 * AIFC, the coding; SSND gives the place of the data and ends the walk. COMM must therefore come
 * before SSND. The layout is filled in as chunks are met, so after a failure it may hold part of a
 * result.
 */
#include "Host/AudioKit/decoders/Decoder.h"

#include <cmath>
#include <cstring>

// AIFF and AIFC: big-endian PCM of 8 to 32 bits; of AIFC's codings only
// "NONE", "twos" (both big-endian PCM), "sowt" (little-endian) and "fl32"
// (big-endian float). Others are refused as unsupported.

namespace AudioKit
{
namespace
{

uint32_t Be32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t Be16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

/// The 80-bit extended float of the sample rate.
double Extended(const uint8_t* p)
{
    // Sign bit, 15-bit exponent with a bias of 16383, then a 64-bit mantissa whose integer bit is
    // stored. For 44100 the bytes begin 40 0E AC 44: the exponent is 15 and the mantissa 0xAC44
    // shifted up by 48, so scaling by 15 - 63 = -48 gives 44100.
    const int exponent = ((p[0] & 0x7f) << 8 | p[1]) - 16383;
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa = mantissa << 8 | p[2 + i];
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 63);
    return (p[0] & 0x80) ? -value : value;
}

} // namespace

Result ParseAiff(DataSource& source, PCMLayout& layout)
{
    uint8_t head[12];
    if (source.Seek(0) != kResultOK || !ReadExact(source, head, sizeof(head)) || std::memcmp(head, "FORM", 4) != 0)
        return kResultNotASound;
    const bool aifc = std::memcmp(head + 8, "AIFC", 4) == 0;
    if (!aifc && std::memcmp(head + 8, "AIFF", 4) != 0)
        return kResultNotASound;
    bool haveCommon = false;
    bool littleEndian = false;
    bool isFloat = false;
    for (;;)
    {
        uint8_t chunk[8];
        if (!ReadExact(source, chunk, sizeof(chunk)))
            return haveCommon ? kResultEndOfFile : kResultNotASound;
        const uint32_t size = Be32(chunk + 4);
        const uint64_t body = source.Tell();
        if (std::memcmp(chunk, "COMM", 4) == 0)
        {
            uint8_t comm[22] = {};
            // Plain AIFF has 18 bytes here and AIFC adds its coding at byte 18. The coding's name,
            // if it follows, stays unread, as the seek below skips it.
            if (size < 18 || !ReadExact(source, comm, size < sizeof(comm) ? size : sizeof(comm)))
                return kResultNotASound;
            layout.channels = Be16(comm);
            layout.bits = Be16(comm + 6);
            const double rate = Extended(comm + 8);
            // A huge exponent overflows to infinity and fails here too, so lround gets only values
            // that fit an int.
            if (!(rate >= 1.0 && rate <= 1000000.0))
                return kResultNotASound;
            layout.frequency = static_cast<int>(std::lround(rate));
            if (aifc)
            {
                if (size < 22)
                    return kResultNotASound;
                if (std::memcmp(comm + 18, "sowt", 4) == 0)
                    littleEndian = true;
                else if (std::memcmp(comm + 18, "fl32", 4) == 0 || std::memcmp(comm + 18, "FL32", 4) == 0)
                    isFloat = true;
                else if (std::memcmp(comm + 18, "NONE", 4) != 0 && std::memcmp(comm + 18, "twos", 4) != 0)
                    return kResultUnsupportedFormat;
            }
            haveCommon = true;
        }
        else if (std::memcmp(chunk, "SSND", 4) == 0)
        {
            if (!haveCommon)
                return kResultNotASound;
            uint8_t offsets[8];
            if (size < 8 || !ReadExact(source, offsets, sizeof(offsets)))
                return kResultNotASound;
            // Widths between whole bytes round up, 12 bits to 16 and 20 to 24, because AIFF stores
            // such samples left-justified in whole bytes.
            if (isFloat)
            {
                if (layout.bits != 32)
                    return kResultUnsupportedFormat;
                layout.format = kFormatPCMFloat;
            }
            else if (layout.bits > 0 && layout.bits <= 8)
                layout.bits = 8, layout.format = kFormatPCM8;
            else if (layout.bits <= 16)
                layout.bits = 16, layout.format = kFormatPCM16;
            else if (layout.bits <= 24)
                layout.bits = 24, layout.format = kFormatPCM24;
            else if (layout.bits <= 32)
                layout.bits = 32, layout.format = kFormatPCM32;
            else
                return kResultUnsupportedFormat;
            if (layout.channels < 1 || layout.channels > 16)
                return kResultNotASound;
            layout.bigEndian = !littleEndian;
            layout.unsignedBytes = false;
            // SSND opens with two 32-bit words, the first being an offset to the first frame. With
            // an 18-byte COMM directly before it, the body starts at 46 and, at offset 0, the data
            // at 54.
            layout.dataOffset = body + 8 + Be32(offsets);
            uint64_t bytes = size >= 8 + Be32(offsets) ? size - 8 - Be32(offsets) : 0;
            const uint64_t total = source.Size();
            // A chunk that claims more than the source holds is cut to what is there; a size of 0
            // means unknown and cuts nothing.
            if (total != 0 && layout.dataOffset + bytes > total)
                bytes = total > layout.dataOffset ? total - layout.dataOffset : 0;
            // Drops a trailing partial frame: 1003 bytes of 16-bit stereo become 1000. The checks
            // above keep the divisor from being zero.
            layout.dataBytes = bytes - bytes % layout.BytesPerFrame();
            return kResultOK;
        }
        // Counted from the chunk's body, so it doesn't matter how much of it was read. Chunks are
        // padded to even length: one of 23 bytes takes 24.
        if (source.Seek(body + size + (size & 1)) != kResultOK)
            return haveCommon ? kResultEndOfFile : kResultNotASound;
    }
}
} // namespace AudioKit

/*
 * Finds the samples in a RIFF WAVE stream and describes them in a PCMLayout, without reading the
 * samples themselves. ParseWav walks the chunks from the start, takes coding, channels and rate
 * from "fmt ", and stops at the first "data" chunk, which has to come after it. Chunks of other
 * kinds are skipped.
 */
#include "Host/AudioKit/decoders/Decoder.h"

#include <cstring>

// RIFF WAVE: PCM 8 (unsigned), 16, 24 and 32 bits, 32-bit float, and the
// extensible header whose sub-format is one of those two. Other codings are
// refused as unsupported rather than played as noise.

namespace AudioKit
{
namespace
{
constexpr uint16_t kFormatTagPCM = 1;
constexpr uint16_t kFormatTagFloat = 3;
constexpr uint16_t kFormatTagExtensible = 0xfffe;

uint32_t Le32(const uint8_t* p)
{
    // Each byte is widened before its shift; as an int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

// The layout is filled in as chunks are met, so it can be partly written when the result is not
// kResultOK.
Result ParseWav(DataSource& source, PCMLayout& layout)
{
    uint8_t head[12];
    if (source.Seek(0) != kResultOK || !ReadExact(source, head, sizeof(head)) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return kResultNotASound;
    bool haveFormat = false;
    uint16_t tag = 0;
    for (;;)
    {
        uint8_t chunk[8];
        // Running out of chunks before "fmt " means this is no sound; after it, the file is a WAVE
        // that ended before its data.
        if (!ReadExact(source, chunk, sizeof(chunk)))
            return haveFormat ? kResultEndOfFile : kResultNotASound;
        const uint32_t size = Le32(chunk + 4);
        // Remembered because reading the "fmt " body moves the source, while the skip at the
        // bottom of the loop counts from here.
        const uint64_t body = source.Tell();
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            uint8_t fmt[40] = {};
            // A 16-byte header fills only the front of the buffer; one longer than 40 bytes is
            // read up to 40 and the rest skipped.
            if (size < 16 || !ReadExact(source, fmt, size < sizeof(fmt) ? size : sizeof(fmt)))
                return kResultNotASound;
            tag = Le16(fmt);
            layout.channels = Le16(fmt + 2);
            layout.frequency = static_cast<int>(Le32(fmt + 4));
            layout.bits = Le16(fmt + 14);
            if (tag == kFormatTagExtensible)
            {
                if (size < 40)
                    return kResultNotASound;
                // The sub-format GUID starts with the plain format tag.
                tag = Le16(fmt + 24);
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
                return kResultNotASound;
            if (tag != kFormatTagPCM && tag != kFormatTagFloat)
                return kResultUnsupportedFormat;
            if (tag == kFormatTagFloat && layout.bits == 32)
                layout.format = kFormatPCMFloat;
            else if (tag == kFormatTagPCM && layout.bits == 8)
                layout.format = kFormatPCM8;
            else if (tag == kFormatTagPCM && layout.bits == 16)
                layout.format = kFormatPCM16;
            else if (tag == kFormatTagPCM && layout.bits == 24)
                layout.format = kFormatPCM24;
            else if (tag == kFormatTagPCM && layout.bits == 32)
                layout.format = kFormatPCM32;
            else
                return kResultUnsupportedFormat;
            // A rate too large for int has turned negative in the cast above, so the lower bound
            // refuses it.
            if (layout.channels < 1 || layout.channels > 16 || layout.frequency < 1 || layout.frequency > 1000000)
                return kResultNotASound;
            layout.unsignedBytes = layout.format == kFormatPCM8;
            layout.bigEndian = false;
            layout.dataOffset = body;
            // A Size() of 0 sets no limit, and the header's byte count is kept.
            const uint64_t total = source.Size();
            uint64_t bytes = size;
            // A header that claims more than the file holds (a cut file) plays what is there.
            if (total != 0 && body + bytes > total)
                bytes = total - body;
            // Drops a partial last frame: 1003 bytes at 4 bytes a frame become 1000.
            layout.dataBytes = bytes - bytes % layout.BytesPerFrame();
            return kResultOK;
        }
        // Chunks are padded to an even length and the size leaves the pad out, so a 5-byte chunk
        // is passed by moving 6. The sum is 64-bit because body is, so a huge size does not wrap.
        if (source.Seek(body + size + (size & 1)) != kResultOK)
            return haveFormat ? kResultEndOfFile : kResultNotASound;
    }
}
} // namespace AudioKit

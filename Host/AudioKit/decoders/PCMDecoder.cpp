/*
 * Turns raw PCM bytes into floats, and tells a sound's type from its first bytes. PCMDecoder reads
 * frames where its PCMLayout places them and passes each sample through PCMSampleToFloat, keeping
 * its place as a frame number rather than relying on the source's position. SniffType works apart
 * from the decoder: LoadSound calls it on the head of the data to settle which type to load.
 */
#include "Host/AudioKit/decoders/Decoder.h"

#include <cstring>

namespace AudioKit
{
float PCMSampleToFloat(const uint8_t* p, SoundFormat format, bool bigEndian, bool unsignedBytes)
{
    switch (format)
    {
    case kFormatPCM8:
        // Unsigned bytes are centred on 128: 0 gives -1.0, 128 gives 0.0 and 255 gives 127/128.
        return unsignedBytes ? (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f)
                             : static_cast<int8_t>(p[0]) * (1.0f / 128.0f);
    case kFormatPCM16:
    {
        const int16_t v = bigEndian ? int16_t(p[0] << 8 | p[1]) : int16_t(p[0] | p[1] << 8);
        return v * (1.0f / 32768.0f);
    }
    case kFormatPCM24:
    {
        // The three bytes go in the top of the word so that the sample's sign bit becomes bit 31;
        // the shift down by 8 then extends the sign. Bytes ff ff ff become 0xffffff00, then -1.
        const uint32_t u = bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8)
                                     : (uint32_t(p[2]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 8);
        return static_cast<float>(static_cast<int32_t>(u) >> 8) * (1.0f / 8388608.0f);
    }
    case kFormatPCM32:
    {
        const uint32_t u = bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                                     : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        return static_cast<float>(static_cast<double>(static_cast<int32_t>(u)) * (1.0 / 2147483648.0));
    }
    case kFormatPCMFloat:
    {
        uint32_t u = bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                               : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        // The bits are copied as they are, so values beyond 1.0 and non-finite ones pass through
        // unclipped.
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    default:
        return 0.0f;
    }
}

// Each test checks the size before it compares, so a short head is never read past its end. The
// signatures come first and the two-byte MPEG sync last, since it is the easiest to match by
// chance.
SoundType SniffType(const uint8_t* head, size_t size)
{
    if (size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return kTypeWAV;
    if (size >= 12 && std::memcmp(head, "FORM", 4) == 0 &&
        (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0))
        return kTypeAIFF;
    if (size >= 4 && std::memcmp(head, "OggS", 4) == 0)
        return kTypeOggVorbis;
    if (size >= 4 && std::memcmp(head, "IMPM", 4) == 0)
        return kTypeIT;
    if (size >= 17 && std::memcmp(head, "Extended Module: ", 17) == 0)
        return kTypeXM;
    if (size >= 48 && std::memcmp(head + 44, "SCRM", 4) == 0)
        return kTypeS3M;
    // The tag sits after 1080 bytes of header, so this needs 1084 bytes, exactly the head
    // LoadSound reads.
    if (size >= 1084 && (std::memcmp(head + 1080, "M.K.", 4) == 0 || std::memcmp(head + 1080, "4CHN", 4) == 0 ||
                         std::memcmp(head + 1080, "6CHN", 4) == 0 || std::memcmp(head + 1080, "8CHN", 4) == 0 ||
                         std::memcmp(head + 1080, "FLT4", 4) == 0 || std::memcmp(head + 1080, "M!K!", 4) == 0))
        return kTypeMOD;
    if (size >= 3 && std::memcmp(head, "ID3", 3) == 0)
        return kTypeMPEG;
    // An MPEG frame starts with eleven set bits: ff fb matches, as fb & e0 is e0.
    if (size >= 2 && head[0] == 0xff && (head[1] & 0xe0) == 0xe0)
        return kTypeMPEG;
    return kTypeUnknown;
}

namespace
{
class PCMDecoder : public Decoder
{
public:
    PCMDecoder(std::unique_ptr<DataSource> source, const PCMLayout& layout) : m_Source(std::move(source)), m_Layout(layout)
    {
        m_Channels = layout.channels;
        m_Frequency = layout.frequency;
        m_NativeFormat = layout.format;
        // Only whole frames count: 10 bytes at 4 a frame give 2. The layout must have a nonzero
        // frame size.
        m_Length = layout.dataBytes / layout.BytesPerFrame();
    }
    size_t Read(float* out, size_t frames, Result& result) override
    {
        result = kResultOK;
        const size_t frameBytes = m_Layout.BytesPerFrame();
        const int sampleBytes = m_Layout.bits / 8;
        size_t done = 0;
        uint8_t buffer[4096];
        while (done < frames && m_Frame < m_Length)
        {
            size_t want = frames - done;
            // The buffer limits a pass to whole frames: 1024 of them for 16-bit stereo at 4 bytes
            // each.
            if (want > sizeof(buffer) / frameBytes)
                want = sizeof(buffer) / frameBytes;
            if (want > m_Length - m_Frame)
                want = static_cast<size_t>(m_Length - m_Frame);
            // Seeking on every pass makes m_Frame the only position that matters, so SeekFrame
            // need not touch the source.
            if (m_Source->Seek(m_Layout.dataOffset + m_Frame * frameBytes) != kResultOK)
            {
                result = kResultCannotSeek;
                break;
            }
            // Division drops a frame cut short at the end of the data; the frames before it are
            // still converted and counted.
            const size_t got = m_Source->Read(buffer, want * frameBytes, result) / frameBytes;
            for (size_t i = 0; i < got * m_Channels; ++i)
                out[done * m_Channels + i] = PCMSampleToFloat(buffer + i * sampleBytes, m_Layout.format,
                                                              m_Layout.bigEndian, m_Layout.unsignedBytes);
            done += got;
            m_Frame += got;
            if (got < want || result != kResultOK)
                break;
        }
        return done;
    }
    Result SeekFrame(uint64_t frame) override
    {
        // A seek to exactly the length is allowed, and the next Read then returns 0 frames with
        // kResultOK.
        if (frame > m_Length)
            return kResultCannotSeek;
        m_Frame = frame;
        return kResultOK;
    }

private:
    std::unique_ptr<DataSource> m_Source;
    PCMLayout m_Layout;
    uint64_t m_Frame = 0;
};
} // namespace

std::unique_ptr<Decoder> MakePCMDecoder(std::unique_ptr<DataSource> source, const PCMLayout& layout)
{
    return std::make_unique<PCMDecoder>(std::move(source), layout);
}
} // namespace AudioKit

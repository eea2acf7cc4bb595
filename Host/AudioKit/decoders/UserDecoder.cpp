/*
 * Turns PCM that the program supplies through its pcmRead callback into interleaved floats.
 * MakeUserDecoder checks the description first, because the frame size derived from it is used as
 * a divisor later. Each Read then fills m_Buffer piece by piece, converts the pieces and advances
 * m_Frame, which SeekFrame sets and which decides where a sound of known length ends.
 */
#include "Host/AudioKit/decoders/Decoder.h"

#include <cstring>

// Frames that the program's PCM reader writes, in the sound's format. The
// reader is never asked for more than 16384 bytes at a time.

namespace AudioKit
{
namespace
{
constexpr unsigned kMaxReadBytes = 16384;

class UserDecoder : public Decoder
{
public:
    UserDecoder(Sound* sound, const CreateSoundInfo& info) : m_Sound(sound), m_Info(info)
    {
        m_Channels = info.channels;
        m_Frequency = info.frequency;
        m_NativeFormat = info.format;
        m_SampleBytes = BytesOf(info.format);
        // info.length counts bytes: 176400 bytes at 2 bytes a sample and 2 channels give 44100
        // frames. A result of 0 means no known end, and Read then never reports one.
        m_Length = m_SampleBytes > 0 ? info.length / (m_SampleBytes * info.channels) : 0;
    }
    size_t Read(float* out, size_t frames, Result& result) override
    {
        result = kResultOK;
        const unsigned frameBytes = m_SampleBytes * m_Channels;
        // A sound of known length ends there; the reader is not asked past it.
        if (m_Length > 0 && m_Frame + frames > m_Length)
        {
            // With 100 frames left, a request for 256 returns 100 and kResultOK; the next request
            // reports the end of file.
            frames = m_Frame < m_Length ? static_cast<size_t>(m_Length - m_Frame) : 0;
            if (frames == 0)
            {
                result = kResultEndOfFile;
                return 0;
            }
        }
        size_t done = 0;
        while (done < frames)
        {
            size_t want = frames - done;
            // Whole frames only: at 6 bytes a frame the limit is 16384 / 6 = 2730 frames, or 16380
            // bytes.
            if (want * frameBytes > kMaxReadBytes)
                want = kMaxReadBytes / frameBytes;
            // Cleared so that bytes the callback leaves unwritten are zero and not remains of the
            // piece before.
            std::memset(m_Buffer, 0, want * frameBytes);
            m_Info.pcmRead(m_Sound, m_Buffer, static_cast<unsigned>(want * frameBytes));
            for (size_t i = 0; i < want * m_Channels; ++i)
                out[done * m_Channels + i] = PCMSampleToFloat(m_Buffer + i * m_SampleBytes, m_NativeFormat, false, false);
            done += want;
        }
        m_Frame += done;
        return done;
    }
    Result SeekFrame(uint64_t frame) override
    {
        m_Frame = frame;
        if (m_Info.pcmSetPosition != nullptr)
            return m_Info.pcmSetPosition(m_Sound, 0, static_cast<unsigned>(frame), kTimeUnitPCM);
        return kResultOK;
    }

private:
    Sound* m_Sound;
    CreateSoundInfo m_Info;
    int m_SampleBytes = 0;
    uint64_t m_Frame = 0;
    uint8_t m_Buffer[kMaxReadBytes];
};
} // namespace

std::unique_ptr<Decoder> MakeUserDecoder(Sound* sound, const CreateSoundInfo& info, Result& result)
{
    if (info.channels < 1 || info.channels > 16 || info.frequency <= 0 ||
        BytesOf(info.format) == 0)
    {
        result = kResultInvalidParameter;
        return nullptr;
    }
    result = kResultOK;
    return std::make_unique<UserDecoder>(sound, info);
}
} // namespace AudioKit

#include "Host/AudioKit/decoders/Decoder.h"

#include "Runtime/core/utilities/LogReport.h"

#include <libopenmpt/libopenmpt.h>

#include <vector>

// Tracker modules (IT, MOD, S3M, XM) are rendered once, whole, when the
// sound is made: stereo at the output rate to the song's end, so a clip of
// one plays and loops like any sample.

namespace AudioKit
{
namespace
{
constexpr uint64_t kMaxSeconds = 600;

class RenderedDecoder : public Decoder
{
public:
    RenderedDecoder(std::vector<float> frames, int rate) : m_Frames(std::move(frames))
    {
        m_Channels = 2;
        m_Frequency = rate;
        m_Length = m_Frames.size() / 2;
        m_NativeFormat = kFormatPCM16;
    }
    size_t Read(float* out, size_t frames, Result& result) override
    {
        result = kResultOK;
        const size_t left = static_cast<size_t>(m_Length - m_Frame);
        const size_t count = frames < left ? frames : left;
        for (size_t i = 0; i < count * 2; ++i)
            out[i] = m_Frames[m_Frame * 2 + i];
        m_Frame += count;
        return count;
    }
    Result SeekFrame(uint64_t frame) override
    {
        if (frame > m_Length)
            return kResultCannotSeek;
        m_Frame = frame;
        return kResultOK;
    }

private:
    std::vector<float> m_Frames;
    uint64_t m_Frame = 0;
};
} // namespace

std::unique_ptr<Decoder> MakeTrackerDecoder(std::unique_ptr<DataSource> source, int rate, Result& result)
{
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;)
    {
        Result readResult = kResultOK;
        const size_t got = source->Read(buffer, sizeof(buffer), readResult);
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < sizeof(buffer) || readResult != kResultOK)
            break;
    }
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr);
    if (module == nullptr)
    {
        result = kResultUnsupportedFormat;
        return nullptr;
    }
    std::vector<float> frames;
    const uint64_t cap = kMaxSeconds * static_cast<uint64_t>(rate);
    std::vector<float> chunk(2 * 1024);
    while (frames.size() / 2 < cap)
    {
        size_t want = 1024;
        if (frames.size() / 2 + want > cap)
            want = static_cast<size_t>(cap - frames.size() / 2);
        const size_t got = openmpt_module_read_interleaved_float_stereo(module, rate, want, chunk.data());
        if (got == 0)
            break;
        frames.insert(frames.end(), chunk.begin(), chunk.begin() + got * 2);
    }
    const bool cut = frames.size() / 2 >= cap;
    openmpt_module_destroy(module);
    if (cut)
        ReportLogEntry("A tracker module plays longer than 10 minutes; it was cut there", 0, __FILE__, __LINE__,
                       kLogModeWarning);
    result = kResultOK;
    return std::make_unique<RenderedDecoder>(std::move(frames), rate);
}
} // namespace AudioKit

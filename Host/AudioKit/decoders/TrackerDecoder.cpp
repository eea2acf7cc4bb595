#include "Host/AudioKit/decoders/Decoder.h"

#include "Runtime/core/utilities/LogReport.h"

#include <libopenmpt/libopenmpt.h>

#include <string>
#include <vector>

// Tracker modules (IT, MOD, S3M, XM) are made samples, never streams: stereo
// at the output rate to the song's end, so a clip of one plays and loops like
// any sample. The module renders as it is read, a block at a time, straight
// into the sample being filled, so no second copy of the song ever exists.

namespace AudioKit
{
namespace
{
/// The library's own messages (a module it cannot load, a damaged pattern)
/// go into the engine's log, where its default would print them to the
/// standard error past it.
void LogTrackerMessage(const char* message, void*)
{
    const std::string line = std::string("Tracker module: ") + message;
    ReportLogEntry(line.c_str(), 0, __FILE__, __LINE__, kLogModeLog);
}

class TrackerDecoder : public Decoder
{
public:
    TrackerDecoder(openmpt_module* module, int rate, unsigned maxSeconds)
        : m_Module(module), m_MaxSeconds(maxSeconds), m_Cap(maxSeconds * static_cast<uint64_t>(rate))
    {
        m_Channels = 2;
        m_Frequency = rate;
        m_NativeFormat = kFormatPCM16;
        // The song's timed length, and the fade the library renders after it,
        // sizes the sample once; what the render gives is what is kept.
        const double seconds = openmpt_module_get_duration_seconds(module);
        const double estimate = seconds > 0.0 ? seconds * rate + rate / 10 + 1 : 0.0;
        m_Length = estimate >= static_cast<double>(m_Cap) ? m_Cap : static_cast<uint64_t>(estimate);
    }
    ~TrackerDecoder() override { openmpt_module_destroy(m_Module); }

    size_t Read(float* out, size_t frames, Result& result) override
    {
        result = kResultOK;
        size_t done = 0;
        while (done < frames && m_Frame < m_Cap)
        {
            size_t want = frames - done;
            if (want > m_Cap - m_Frame)
                want = static_cast<size_t>(m_Cap - m_Frame);
            const size_t got = openmpt_module_read_interleaved_float_stereo(m_Module, m_Frequency, want, out + done * 2);
            m_Frame += got;
            done += got;
            if (got == 0)
                return done;
        }
        if (m_Frame >= m_Cap && !m_Warned)
        {
            m_Warned = true;
            const std::string message = "A tracker module plays longer than " + std::to_string(m_MaxSeconds) +
                                        " seconds; it was cut there";
            ReportLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning);
        }
        return done;
    }
    // Samples are decoded from their start once; a tracker is never a stream.
    Result SeekFrame(uint64_t frame) override { return frame == m_Frame ? kResultOK : kResultCannotSeek; }

private:
    openmpt_module* m_Module;
    const unsigned m_MaxSeconds;
    const uint64_t m_Cap;
    uint64_t m_Frame = 0;
    bool m_Warned = false;
};
} // namespace

std::unique_ptr<Decoder> MakeTrackerDecoder(std::unique_ptr<DataSource> source, int rate, unsigned maxSeconds,
                                            Result& result)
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
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), LogTrackerMessage, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr);
    if (module == nullptr)
    {
        result = kResultUnsupportedFormat;
        return nullptr;
    }
    result = kResultOK;
    return std::make_unique<TrackerDecoder>(module, rate, maxSeconds);
}
} // namespace AudioKit

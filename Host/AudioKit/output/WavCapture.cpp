#include "Host/AudioKit/core/KitInternal.h"

#include "Runtime/core/utilities/LogReport.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The mix as a float32 stereo WAV, every sample as mixed (before any
// conversion an output makes). The header's sizes are rewritten at each
// flush, so a run that ends abruptly still leaves a readable file.

namespace AudioKit
{
namespace
{
void PutLe32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}
void PutLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
}

void WriteHeader(std::FILE* file, int rate, uint64_t frames)
{
    const uint64_t dataBytes64 = frames * 8;
    const uint32_t dataBytes = dataBytes64 > 0xffffffffull - 44 ? 0xffffffffu - 44 : static_cast<uint32_t>(dataBytes64);
    uint8_t header[44];
    std::memcpy(header, "RIFF", 4);
    PutLe32(header + 4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLe32(header + 16, 16);
    PutLe16(header + 20, 3);
    PutLe16(header + 22, 2);
    PutLe32(header + 24, static_cast<uint32_t>(rate));
    PutLe32(header + 28, static_cast<uint32_t>(rate) * 8);
    PutLe16(header + 32, 8);
    PutLe16(header + 34, 32);
    std::memcpy(header + 36, "data", 4);
    PutLe32(header + 40, dataBytes);
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), file);
    std::fseek(file, 0, SEEK_END);
}
} // namespace

namespace
{
struct OpenCapture
{
    std::string path;
    int rate;
    std::unique_ptr<WavCapture> capture;
};
std::mutex g_CapturesLock;
// Kept open for the process: a system closed and made again (a reload) goes
// on writing the same file, and a reload at another rate writes its own.
std::vector<OpenCapture>& Captures()
{
    static std::vector<OpenCapture> captures;
    return captures;
}

std::string PathForRate(const std::string& path, int rate)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    return stem + "-" + std::to_string(rate) + (hasExtension ? path.substr(dot) : std::string(".wav"));
}
} // namespace

WavCapture* WavCapture::Acquire(const char* path, int rate)
{
    std::lock_guard<std::mutex> lock(g_CapturesLock);
    std::vector<OpenCapture>& captures = Captures();
    bool pathUsed = false;
    for (OpenCapture& open : captures)
    {
        if (open.path != path)
            continue;
        if (open.rate == rate)
            return open.capture.get();
        pathUsed = true;
    }
    const std::string file = pathUsed ? PathForRate(path, rate) : std::string(path);
    WavCapture* capture = Open(file.c_str(), rate);
    if (capture != nullptr)
        captures.push_back({path, rate, std::unique_ptr<WavCapture>(capture)});
    return capture;
}

WavCapture* WavCapture::Open(const char* path, int rate)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
    {
        const std::string message = std::string("The mix cannot be written to ") + path;
        ReportLogEntry(message.c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return nullptr;
    }
    WriteHeader(file, rate, 0);
    return new WavCapture(file, rate);
}

WavCapture::~WavCapture()
{
    Flush();
    std::fclose(static_cast<std::FILE*>(m_File));
}

void WavCapture::Write(const float* frames, unsigned count)
{
    std::fwrite(frames, sizeof(float) * 2, count, static_cast<std::FILE*>(m_File));
    m_Frames += count;
}

void WavCapture::Flush()
{
    std::FILE* file = static_cast<std::FILE*>(m_File);
    WriteHeader(file, m_Rate, m_Frames);
    std::fflush(file);
}
} // namespace AudioKit

/*
 * Gives the mixer tests a ready system and in-memory WAV data. The constructor configures the
 * system before Init, and Mix then calls the mixer directly on the test's thread, so a test
 * decides how many blocks are mixed. Successive Mix calls continue the same playback.
 */
#include "Host/AudioKit/tests/AudioKitTestSupport.h"

#include "Host/AudioKit/core/KitInternal.h"

#include <gtest/gtest.h>

#include <cstring>

namespace AudioKitTests
{
TestSystem::TestSystem(int rate, unsigned block, int channels) : m_Block(block)
{
    AudioKit::OutputOptions options;
    options.headless = true;
    AudioKit::SetOutputOptions(options);
    // EXPECT records a failure but does not leave the constructor, so the later steps still run
    // after one fails.
    EXPECT_EQ(AudioKit::SystemCreate(&m_System), AudioKit::kResultOK);
    EXPECT_EQ(m_System->SetSoftwareFormat(rate, AudioKit::kFormatPCMFloat, 0, 8, 1), AudioKit::kResultOK);
    EXPECT_EQ(m_System->SetDSPBufferSize(block, 4), AudioKit::kResultOK);
    EXPECT_EQ(m_System->SetOutput(AudioKit::kOutputNoSound), AudioKit::kResultOK);
    EXPECT_EQ(m_System->Init(channels, 0, nullptr), AudioKit::kResultOK);
}

TestSystem::~TestSystem()
{
    m_System->Release();
}

std::vector<float> TestSystem::Mix(int blocks)
{
    // Two floats a frame: 8 blocks of 256 frames give 4096 values, and block b starts at b * 512.
    std::vector<float> out(static_cast<size_t>(blocks) * m_Block * 2);
    for (int b = 0; b < blocks; ++b)
        AudioKit::MixForOutput(*AudioKit::ImplOf(m_System), out.data() + static_cast<size_t>(b) * m_Block * 2,
                               m_Block, nullptr);
    return out;
}

std::vector<uint8_t> MakeWav16(const std::vector<int16_t>& samples, int rate, int channels)
{
    // `samples` holds the values of all channels interleaved, so its size already includes the
    // channel count. 100 values give 244 bytes: 236 in the RIFF size and 200 in the data size.
    std::vector<uint8_t> out(44 + samples.size() * 2);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); };
    std::memcpy(&out[0], "RIFF", 4);
    put32(4, static_cast<uint32_t>(36 + samples.size() * 2));
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, static_cast<uint16_t>(channels));
    put32(24, static_cast<uint32_t>(rate));
    put32(28, static_cast<uint32_t>(rate * channels * 2));
    put16(32, static_cast<uint16_t>(channels * 2));
    put16(34, 16);
    std::memcpy(&out[36], "data", 4);
    put32(40, static_cast<uint32_t>(samples.size() * 2));
    std::memcpy(&out[44], samples.data(), samples.size() * 2);
    return out;
}
} // namespace AudioKitTests

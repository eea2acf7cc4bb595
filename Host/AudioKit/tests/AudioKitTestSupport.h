#pragma once
// A system on the virtual clock output whose blocks the tests mix by hand.

#include "Host/AudioKit/AudioKit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace AudioKitTests
{
/// A system made and initialised with the rate and block length; released at the end.
class TestSystem
{
public:
    explicit TestSystem(int rate = 44100, unsigned block = 1024, int channels = 100);
    ~TestSystem();
    AudioKit::System* operator->() { return m_System; }
    AudioKit::System* Get() { return m_System; }
    /// Mixes `blocks` blocks as the output would, returning the interleaved stereo frames.
    std::vector<float> Mix(int blocks);

private:
    AudioKit::System* m_System = nullptr;
    unsigned m_Block;
};

/// A mono 16-bit PCM WAV of the samples.
std::vector<uint8_t> MakeWav16(const std::vector<int16_t>& samples, int rate, int channels = 1);
} // namespace AudioKitTests

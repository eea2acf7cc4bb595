#pragma once
// A WAV file's bytes for the audio tests' clips.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstdint>
#include <cstring>
#include <vector>

/// A mono WAV of silent frames: PCM of the bits, or 32-bit float.
inline std::vector<UInt8> SilentWav(int bits, bool floating, int frames)
{
    const uint32_t bytes = static_cast<uint32_t>(frames * bits / 8);
    std::vector<UInt8> out(44 + bytes, bits == 8 ? 128 : 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); };
    std::memcpy(&out[0], "RIFF", 4);
    put32(4, 36 + bytes);
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, floating ? 3 : 1);
    put16(22, 1);
    put32(24, 44100);
    put32(28, static_cast<uint32_t>(44100 * bits / 8));
    put16(32, static_cast<uint16_t>(bits / 8));
    put16(34, static_cast<uint16_t>(bits));
    std::memcpy(&out[36], "data", 4);
    put32(40, bytes);
    return out;
}

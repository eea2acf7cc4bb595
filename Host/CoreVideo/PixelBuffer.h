#pragma once
// An image buffer as the platform hands camera frames over: 32-bit BGRA
// pixels, rows from the top, each row bytesPerRow long. Its pixels stay put
// while anyone holds the buffer.

#include <cstdint>
#include <vector>

namespace HostCoreVideo
{
struct PixelBuffer
{
    int width = 0;
    int height = 0;
    /// At least width x 4.
    int bytesPerRow = 0;
    /// The camera's count of frames, for tests and reports.
    std::uint64_t frameNumber = 0;
    std::vector<std::uint8_t> bytes;

    const std::uint8_t* GetBaseAddress() const { return bytes.data(); }
    /// Both no-ops: the stand-in's pixels are always in memory.
    void LockBaseAddress() const {}
    void UnlockBaseAddress() const {}
};
} // namespace HostCoreVideo

// Frames presented with nothing to show them (a headless shell) must not
// leave their GL work, and the driver's memory for it, behind: the memory
// in use stays flat over many frames once the first ones have settled. The
// C library's count of the bytes in use is the measure: memory a previous
// test freed cannot hide growth the way the resident size would.

#include "Runtime/gfxdevice/tests/DeviceFixture.h"

#include <gtest/gtest.h>

#include <malloc.h>

namespace GfxDeviceTests
{
namespace
{
constexpr int kTargetSize = 512;
constexpr int kQuadsPerFrame = 40;

size_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class GLESFramePacing : public DeviceTest
{
protected:
    void RunFrames(int count)
    {
        static const ColorRGBAf kCorners[4] = {
            {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
        const float clearColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        for (int frame = 0; frame < count; ++frame)
        {
            m_Device->BeginFrame();
            m_Device->Clear(kGfxClearAll, clearColor, 1.0f, 0);
            for (int quad = 0; quad < kQuadsPerFrame; ++quad)
                DrawColoredQuad(kCorners);
            m_Device->EndFrame();
            m_Device->PresentFrame();
        }
    }
};

TEST_P(GLESFramePacing, PresentedFramesLeaveNoDriverMemoryBehind)
{
    RecreateDevice(Level(), kTargetSize, kTargetSize, true);
    SetPassThroughState(kTargetSize);
    RunFrames(30);
    const size_t settled = HeapBytesInUse();
    RunFrames(120);
    const size_t after = HeapBytesInUse();
    // Kept work grows by kilobytes a frame; a settled process by almost nothing.
    EXPECT_LT(after, settled + 4 * 1024 * 1024) << "settled " << settled << " bytes, after " << after;
}

INSTANTIATE_TEST_SUITE_P(Levels, GLESFramePacing, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
} // namespace GfxDeviceTests

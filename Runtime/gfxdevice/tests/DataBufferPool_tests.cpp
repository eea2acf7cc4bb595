// The ES 3 buffer pool on a Mesa context: which buffer an acquisition gets,
// buffers kept out of reuse while in flight, and the trimming of buffers
// unused for long; reuse that allocates nothing.

#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
class DataBufferPool : public GfxDeviceTests::GLContextTest
{
protected:
    void TearDown() override
    {
        // The pool is shared by the tests, so buffers left in it would change the counts and the
        // reuse the next test sees. It is emptied before the base class tears down.
        DataBufferPoolGLES30::Get().DeleteAll();
        GLContextTest::TearDown();
    }
    static void EndFrames(int count)
    {
        // Only the pool's frame moves on; nothing is drawn.
        for (int i = 0; i < count; ++i)
            DataBufferPoolGLES30::Get().EndFrame();
    }
};

// The rule the rows probe: a free buffer serves a request of its own kind that is no larger than
// it and more than half its size. For 1,000 bytes that means 501 to 1,000, while 500 misses
// because 1,000 is not below twice 500.
TEST_P(DataBufferPool, AFreeBufferServesSizesFromHalfToAllOfIt)
{
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    DataBufferGLES30* buffer = pool.AcquireBuffer(1000, kDataBufferDynamicVertex);
    buffer->Upload(0, 1000, std::vector<uint8_t>(1000, 7).data());
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer->GetName());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(size, 1000) << "the first upload allocates the storage";
    buffer->Release();
    struct Case
    {
        int size;
        int usage;
        bool reused;
    };
    // The misses come first, and each row releases what it got, so the later rows also run with
    // the buffers of earlier rows in the pool.
    const Case cases[] = {{1001, kDataBufferDynamicVertex, false},
                          {500, kDataBufferDynamicVertex, false},
                          {1000, kDataBufferDynamicIndex, false},
                          {501, kDataBufferDynamicVertex, true},
                          {1000, kDataBufferDynamicVertex, true}};
    for (const Case& c : cases)
    {
        DataBufferGLES30* got = pool.AcquireBuffer(c.size, c.usage);
        EXPECT_EQ(got == buffer, c.reused) << c.size << " of kind " << c.usage;
        got->Release();
    }
}

TEST_P(DataBufferPool, ABufferDrawnFromWaitsTwoFramesBeforeReuse)
{
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    DataBufferGLES30* buffer = pool.AcquireBuffer(256, kDataBufferStaticIndex);
    // Marking before the release is what makes the buffer wait; one released unmarked can be
    // acquired again at once.
    buffer->MarkRendered();
    buffer->Release();
    EXPECT_EQ(pool.GetPendingCount(), 1u);
    DataBufferGLES30* other = pool.AcquireBuffer(256, kDataBufferStaticIndex);
    EXPECT_NE(other, buffer) << "in flight in this frame";
    other->Release();
    EndFrames(1);
    EXPECT_EQ(pool.GetPendingCount(), 1u) << "read by the previous frame";
    EndFrames(1);
    EXPECT_EQ(pool.GetPendingCount(), 0u);
    DataBufferGLES30* again = pool.AcquireBuffer(256, kDataBufferStaticIndex);
    // Both buffers are free by now, with the same size and kind, so either is a right answer.
    EXPECT_TRUE(again == buffer || again == other);
    again->Release();
}

// A buffer goes back into the pool under the size it has at its release, and
// once it has been in the pool its later releases and acquisitions take
// nothing from the heap.
TEST_P(DataBufferPool, ABufferReturnsUnderItsNewSizeAndSteadyReuseAllocatesNothing)
{
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    DataBufferGLES30* buffer = pool.AcquireBuffer(1000, kDataBufferDynamicVertex);
    buffer->Release();
    DataBufferGLES30* got = pool.AcquireBuffer(1000, kDataBufferDynamicVertex);
    ASSERT_EQ(got, buffer);
    // The size changes while the buffer is out of the pool, so the release below has to file it
    // under 4,000 instead of 1,000.
    got->Allocate(4000, nullptr);
    got->Release();
    DataBufferGLES30* small = pool.AcquireBuffer(1000, kDataBufferDynamicVertex);
    EXPECT_NE(small, buffer) << "4,000 bytes is not below twice 1,000";
    small->Release();
    // 4,000 holds 3,000 and is below twice that, so the resized buffer fits.
    DataBufferGLES30* large = pool.AcquireBuffer(3000, kDataBufferDynamicVertex);
    EXPECT_EQ(large, buffer) << "filed under its new size";
    large->Release();

    // A buffer drawn from each frame: three take turns once the first frames made them.
    const auto made = [] {
        return ThreadAllocationCounts::Get(kMemNewDelete) + ThreadAllocationCounts::Get(kMemGfxDevice);
    };
    uint64_t before = 0;
    for (int frame = 0; frame < 8; ++frame)
    {
        // Frames 0 to 2 may still allocate; the count taken here covers frames 3 to 7.
        if (frame == 3)
            before = made();
        DataBufferGLES30* again = pool.AcquireBuffer(3000, kDataBufferDynamicVertex);
        again->MarkRendered();
        again->Release();
        EndFrames(1);
    }
    EXPECT_EQ(made(), before) << "allocations in five steady frames";
}

TEST_P(DataBufferPool, UnusedBuffersAreTrimmedLargeOnesSooner)
{
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    DataBufferGLES30* small = pool.AcquireBuffer(100, kDataBufferDynamicVertex);
    DataBufferGLES30* large = pool.AcquireBuffer(300000, kDataBufferDynamicVertex);
    small->MarkRendered();
    large->MarkRendered();
    small->Release();
    large->Release();
    // Trims happen on every tenth frame: 10 unused frames are enough for the large one.
    const uint32_t start = pool.GetFrame();
    int frames = 0;
    // Finds the first trimming frame at least 10 frames ahead, which is 10 to 19 frames away: from
    // frame 3 it is 17, ending at frame 20.
    while ((start + frames) % 10 != 0 || frames < 10)
        ++frames;
    EndFrames(frames);
    EXPECT_EQ(pool.GetFreeCount(), 1u) << "the large buffer went after " << frames << " frames";
    // The small buffer outlives the first trim and needs the longer wait, 70 to 79 frames in all.
    EndFrames(60);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
}

// A trimmed buffer gives back its GL storage and its record, and is kept:
// the meshes of a screen made again take the kept buffers and records, with
// nothing from the heap.
TEST_P(DataBufferPool, TrimmedBuffersGiveBackTheirStorageAndServeLaterMissesWithoutMemory)
{
    DataBufferPoolGLES30& pool = DataBufferPoolGLES30::Get();
    const std::vector<uint8_t> bytes(2000, 5);
    const auto screen = [&] {
        const int sizes[] = {500, 1000, 2000};
        std::array<DataBufferGLES30*, 3> buffers{};
        for (size_t i = 0; i < buffers.size(); ++i)
        {
            buffers[i] = pool.AcquireBuffer(sizes[i], kDataBufferStaticVertex);
            buffers[i]->Upload(0, sizes[i], bytes.data());
            buffers[i]->MarkRendered();
        }
        // Released only after all three are acquired, so no buffer can serve two of the sizes.
        for (DataBufferGLES30* buffer : buffers)
            buffer->Release();
        return buffers;
    };
    // Other allocations have records too, so the checks compare against this starting count.
    const size_t recordsBefore = GetAllocationRecordCount();
    const std::array<DataBufferGLES30*, 3> first = screen();
    // Read now, because trimming gives up the GL buffer and the name could not be asked for
    // afterwards.
    const GLuint name = first[0]->GetName();
    EXPECT_EQ(GetAllocationRecordCount(), recordsBefore + 3);
    EndFrames(70);
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    EXPECT_EQ(pool.GetSpareCount(), 3u);
    EXPECT_EQ(GetAllocationRecordCount(), recordsBefore) << "the trimmed buffers' records";
    EXPECT_FALSE(glIsBuffer(name)) << "the trimmed storage";

    const auto made = [] {
        // Sums over all labels, so an allocation counts whichever label it is made under.
        uint64_t total = 0;
        for (int label = 0; label < kMemLabelCount; ++label)
            total += ThreadAllocationCounts::Get(static_cast<MemoryLabel>(label));
        return total;
    };
    // From here the test itself must not allocate either: the source bytes already exist and
    // screen returns a fixed array.
    const uint64_t before = made();
    const std::array<DataBufferGLES30*, 3> again = screen();
    EXPECT_EQ(made(), before) << "allocations for the screen made again";
    EXPECT_EQ(pool.GetSpareCount(), 0u);
    // Asks GL itself for the size, since the spare serving this request may have held another size
    // before.
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, again[2]->GetName());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(size, 2000) << "a kept buffer takes new storage";
    EXPECT_EQ(GetAllocationRecordCount(), recordsBefore + 3);
}

INSTANTIATE_TEST_SUITE_P(Levels, DataBufferPool, ::testing::Values(3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace

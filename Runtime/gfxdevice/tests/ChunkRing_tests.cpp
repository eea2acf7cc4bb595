// Where dynamic chunks land in the ring, checked against a record of every
// chunk's bytes: a chunk never lands on bytes written in its own or the
// previous frame (a draw may still read them), starts at a multiple of its
// vertex (a quad's four), keeps within what 16-bit indices reach, and the
// ring grows only when two frames of chunks do not fit.

#include "Runtime/gfxdevice/buffers/ChunkRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
struct Written
{
    uint32_t frame, from, to;
};

struct Chunk
{
    uint32_t stride, step, vertices, bytes;
    bool indexed;
};

class RingRecord
{
public:
    /// The largest vertex step the cases use: quads of 36-byte vertices.
    static constexpr uint32_t kMostUnit = 4 * 36;

    explicit RingRecord(uint32_t bytes) : m_Ring(bytes) {}

    /// Takes room for the chunk, growing the ring as the device does; fails
    /// the test where the room breaks a rule. Answers whether it grew.
    bool Take(uint32_t frame, const Chunk& c)
    {
        m_Ring.SetFrame(frame);
        ChunkRing::Place place{};
        bool grew = false;
        if (!m_Ring.Take(c.stride, c.step, c.vertices, c.bytes, c.indexed, place))
        {
            // Only for want of room: the bytes in flight, each chunk's start
            // rounded up and the end skipped at a wrap leave too little.
            uint64_t inFlight = 0;
            for (const Written& w : m_Written)
                if (frame - w.frame < 2)
                    inFlight += w.to - w.from + kMostUnit;
            EXPECT_GT(inFlight + 2 * c.bytes + kMostUnit, m_Ring.GetSize()) << "frame " << frame << " grows needlessly";
            const uint32_t before = m_Ring.GetSize();
            m_Ring.Reset(m_Ring.GrownSize(c.bytes + c.step * c.stride));
            EXPECT_GE(m_Ring.GetSize(), before);
            m_Written.clear();
            grew = true;
            EXPECT_TRUE(m_Ring.Take(c.stride, c.step, c.vertices, c.bytes, c.indexed, place)) << "after growing";
        }
        EXPECT_EQ(place.offset % (c.stride * c.step), 0u) << "a chunk starts at a whole vertex (quad)";
        EXPECT_EQ(place.firstVertex * c.stride, place.offset);
        EXPECT_LE(place.offset + c.bytes, m_Ring.GetSize());
        if (c.indexed)
        {
            EXPECT_LE(place.firstVertex + c.vertices, ChunkRing::kIndexedVertexReach);
        }
        for (const Written& w : m_Written)
        {
            if (frame - w.frame < 2)
            {
                EXPECT_TRUE(place.offset >= w.to || place.offset + c.bytes <= w.from)
                    << "frame " << frame << " writes " << place.offset << "+" << c.bytes << " over frame " << w.frame
                    << "'s " << w.from << "-" << w.to;
            }
        }
        m_Written.push_back({frame, place.offset, place.offset + c.bytes});
        m_Last = place;
        return grew;
    }

    const ChunkRing::Place& Last() const { return m_Last; }
    uint32_t Size() const { return m_Ring.GetSize(); }

private:
    ChunkRing m_Ring;
    std::vector<Written> m_Written;
    ChunkRing::Place m_Last{};
};

TEST(ChunkRing, ChunksFollowOneAnotherAtWholeVerticesAndWrapOutsideTheFramesInFlight)
{
    struct Step
    {
        uint32_t frame;
        Chunk chunk;
        uint32_t offset;
        bool grows;
    };
    const Step steps[] = {
        {1, {16, 1, 100, 1600, true}, 0, false},
        // 24-byte vertices after 1,600 bytes start at 1,608; quads of them at 1,632.
        {1, {24, 1, 10, 260, true}, 1608, false},
        {1, {24, 4, 8, 192, false}, 1920, false},
        // The next frame: 1,984 bytes are left at the end, and a chunk fills them.
        {2, {16, 1, 124, 1984, true}, 2112, false},
        // Frame 3: frame 1's bytes are free, frame 2's at 2,112-4,160 are not.
        {3, {16, 1, 100, 1600, true}, 0, false},
        {3, {16, 1, 30, 480, true}, 1600, false},
        // It would end at 4,080, over frame 2's bytes from 2,112, still read: the ring grows.
        {3, {16, 1, 125, 2000, true}, 0, true},
        {3, {16, 1, 200, 3200, true}, 2000, false},
    };
    RingRecord ring(4096);
    for (const Step& s : steps)
    {
        EXPECT_EQ(ring.Take(s.frame, s.chunk), s.grows) << "frame " << s.frame << " offset " << s.offset;
        EXPECT_EQ(ring.Last().offset, s.offset) << "frame " << s.frame;
    }
    // Frame 3's 1,600 + 480 + 2,000 bytes twice over.
    EXPECT_EQ(ring.Size(), 8192u);
}

TEST(ChunkRing, IndexedChunksStayWithinSixteenBitIndicesAndStripsNeedNot)
{
    // 8-byte vertices in a 1 MB ring: 65,536 of them fill half of it.
    RingRecord ring(1u << 20);
    const Chunk big{8, 1, 40000, 320000, true};
    ring.Take(1, big);
    ring.Take(1, {8, 1, 20000, 160000, false});
    EXPECT_EQ(ring.Last().firstVertex, 40000u) << "a strip draws from its first vertex";
    // Two frames on, the start is free again.
    EXPECT_FALSE(ring.Take(3, big));
    EXPECT_EQ(ring.Last().firstVertex, 0u) << "past the indices' reach: back to the start";
}

TEST(ChunkRing, ManyFramesOfMixedChunksKeepTheRules)
{
    std::mt19937 random(7);
    const uint32_t strides[] = {16, 20, 24, 36};
    RingRecord ring(16384);
    for (uint32_t frame = 1; frame <= 400; ++frame)
    {
        // A busy stretch in the middle: the ring grows there.
        const uint32_t chunks = frame > 150 && frame < 170 ? 12 : 1 + random() % 6;
        for (uint32_t i = 0; i < chunks; ++i)
        {
            const uint32_t stride = strides[random() % 4];
            const bool quads = random() % 3 == 0;
            const uint32_t vertices = (1 + random() % 100) * 4;
            const uint32_t indexBytes = quads ? 0 : vertices / 4 * 6 * 2;
            ring.Take(frame, {stride, quads ? 4u : 1u, vertices, vertices * stride + indexBytes, true});
        }
    }
}
} // namespace

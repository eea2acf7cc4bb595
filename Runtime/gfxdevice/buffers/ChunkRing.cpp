/*
 * Hands out places in a ring by advancing a 64-bit position that never wraps itself; its remainder
 * by the ring size is the real offset. SetFrame marks where the protected bytes begin, Take
 * refuses to overrun them, and after a refusal GrownSize and Reset prepare a larger ring.
 */
#include "Runtime/gfxdevice/buffers/ChunkRing.h"

void ChunkRing::SetFrame(uint32_t frame)
{
    if (frame == m_Frame)
        return;
    // One frame on, the frame before may still be drawing; two or more on, none is.
    m_InFlightFrom = frame - m_Frame == 1 ? m_FrameStart : m_Head;
    m_FrameStart = m_Head;
    m_Frame = frame;
}

bool ChunkRing::Take(uint32_t stride, uint32_t vertexStep, uint32_t vertexCount, uint32_t bytes, bool indexed,
                     Place& place)
{
    if (stride == 0 || vertexStep == 0 || bytes > m_Size)
        return false;
    const uint64_t unit = uint64_t(stride) * vertexStep;
    const uint64_t offset = m_Head % m_Size;
    uint64_t ringStart = m_Head - offset;
    // Rounds up to a whole vertex step: with stride 20 and step 4, offset 100 becomes 160, which
    // is vertex 8.
    uint64_t start = (offset + unit - 1) / unit * unit;
    const auto reaches = [&](uint64_t at) { return !indexed || at / stride + vertexCount <= kIndexedVertexReach; };
    if (start + bytes > m_Size || !reaches(start))
    {
        ringStart += m_Size;
        start = 0;
    }
    // A refusal leaves m_Head untouched. Bytes skipped at the ring's end count as used.
    if (!reaches(start) || ringStart + start + bytes - m_InFlightFrom > m_Size)
        return false;
    m_Head = ringStart + start + bytes;
    place.offset = static_cast<uint32_t>(start);
    place.firstVertex = static_cast<uint32_t>(start / stride);
    return true;
}

uint32_t ChunkRing::GrownSize(uint32_t bytes) const
{
    const uint64_t frame = m_Head - m_FrameStart + bytes;
    uint64_t size = m_Size;
    while (size < 2 * frame && size < (1ull << 31))
        size *= 2;
    return static_cast<uint32_t>(size);
}

void ChunkRing::Reset(uint32_t bytes)
{
    m_Size = bytes;
    m_Head = m_FrameStart = m_InFlightFrom = 0;
}

#pragma once
// Where a dynamic chunk goes in a ring of GPU memory written every frame.
// The ring is one buffer; chunks follow one another and wrap to its start.
// A draw of this or the previous device frame may still read its bytes (the
// present lets at most one frame run behind the one recorded), so a chunk
// never lands on the bytes written since the previous frame began; when the
// ring cannot hold the two frames, it asks to grow. A chunk starts at a
// multiple of its vertex size, so one vertex array with its pointers at the
// ring's start draws every chunk of that layout: the draw adds the chunk's
// first vertex to its indices (16-bit: at most 65,536 vertices from the
// start). No GL here: the device writes and draws where this says.

#include <cstdint>

class ChunkRing
{
public:
    /// The most vertices 16-bit indices reach from the ring's start.
    static constexpr uint32_t kIndexedVertexReach = 65536;

    struct Place
    {
        /// Byte offset of the chunk's first vertex in the ring.
        uint32_t offset;
        /// The same as a vertex number from the ring's start.
        uint32_t firstVertex;
    };

    explicit ChunkRing(uint32_t bytes) : m_Size(bytes) {}

    uint32_t GetSize() const { return m_Size; }

    /// The device frame being recorded (a counter that steps once a frame).
    void SetFrame(uint32_t frame);
    /// Room for bytes of a chunk whose vertices are stride bytes each, its
    /// first vertex a multiple of vertexStep; indexed chunks keep their
    /// vertexCount vertices within the indices' reach. False when the ring
    /// lacks the room outside what may still be read: grow it first.
    bool Take(uint32_t stride, uint32_t vertexStep, uint32_t vertexCount, uint32_t bytes, bool indexed, Place& place);
    /// The size that holds this frame's chunks so far and one more of bytes
    /// twice over (a power of two times the current size).
    uint32_t GrownSize(uint32_t bytes) const;
    /// New storage of the size: nothing in it is read yet.
    void Reset(uint32_t bytes);

private:
    uint32_t m_Size;
    // Positions count bytes from the storage's start, wraps included.
    uint64_t m_Head = 0;
    uint64_t m_FrameStart = 0;
    // The earliest position a draw in flight may read.
    uint64_t m_InFlightFrom = 0;
    uint32_t m_Frame = 0;
};

/*
 * Keeps a block of CPU memory holding the selected vertex streams, and answers where each stream
 * or channel lies in it. UpdateVertexData computes the layout, replaces the block if its size
 * changed and copies the source in; the mapping and channel queries then read that layout. Freeing
 * the block leaves the layout in place, so the pointer queries test the buffer as well.
 */
#include "Runtime/gfxdevice/buffers/BufferedVBO.h"

#include "Runtime/core/memory/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace
{
size_t RoundUp16(size_t value)
{
    return (value + 15) & ~size_t(15);
}
} // namespace

BufferedVBO::~BufferedVBO()
{
    FreeCopy();
}

// Resets bufferSize along with the pointer, but leaves channels, streams and vertex count alone.
// The next UpdateVertexData sees the null buffer and allocates again.
void BufferedVBO::FreeCopy()
{
    VELTO_FREE(kMemVertexData, m_Copy.buffer);
    m_Copy.buffer = nullptr;
    m_Copy.bufferSize = 0;
    m_AllocatedSize = 0;
}

// Hands out a pointer straight into the copy, so it is valid only until the copy is freed or
// reallocated. The flag set here records the mapping; nothing in this class refuses an update
// while it is set.
bool BufferedVBO::MapVertexStream(VertexStreamData& out, unsigned stream)
{
    if (m_StreamModes[stream] == kStreamModeNoAccess || m_Copy.buffer == nullptr)
        return false;
    const VertexStreamInfo& info = m_Copy.streams[stream];
    out.buffer = m_Copy.buffer + info.offset;
    out.channelMask = info.channelMask;
    out.stride = info.stride;
    out.vertexCount = static_cast<uint32_t>(m_Copy.vertexCount);
    m_IsStreamMapped[stream] = true;
    return true;
}

void BufferedVBO::UnmapVertexStream(unsigned stream)
{
    m_IsStreamMapped[stream] = false;
}

void BufferedVBO::UnloadSourceVertices()
{
    FreeCopy();
}

// Works in three passes: lay out into a local array, secure the memory, then commit the layout and
// copy the bytes. No member changes before the allocation has succeeded.
bool BufferedVBO::UpdateVertexData(const VertexBufferData& data, const VBOStreamModeSet& update)
{
    VertexStreamInfo laidOut[kMaxVertexStreams];
    size_t total = 0;
    // A negative count is treated as zero, so it cannot turn into a huge size.
    const size_t vertexCount = data.vertexCount > 0 ? static_cast<size_t>(data.vertexCount) : 0;
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        const VertexStreamInfo& source = data.streams[s];
        const int mode = m_StreamModes[s];
        if (source.channelMask == 0 || mode < 0 || mode >= kStreamModeCount || !update.modes[mode])
            continue;
        laidOut[s] = source;
        laidOut[s].offset = static_cast<uint32_t>(total);
        // Three vertices of 24 bytes take 72 bytes, rounded up to 80, so the next selected stream
        // starts at offset 80.
        total += RoundUp16(source.stride * vertexCount);
    }

    // The allocation keeps 16 bytes of slack past the last stream.
    const size_t allocated = total + 16;
    // bufferSize holds the total without the slack, so it compares directly with the new total. An
    // equal total reuses the block even if the streams inside it are arranged differently.
    if (m_Copy.buffer == nullptr || m_Copy.bufferSize != total)
    {
        void* memory = AllocateLabelled(allocated, 32, kMemVertexData, kAllocateOptionReturnNullIfOutOfMemory,
                                        __FILE__, __LINE__);
        if (memory == nullptr)
            return false;
        // The old block is released only now that the new one is in hand; freeing it earlier would
        // lose the data when memory runs out.
        FreeCopy();
        m_Copy.buffer = static_cast<uint8_t*>(memory);
        m_AllocatedSize = allocated;
    }
    std::memcpy(m_Copy.channels, data.channels, sizeof(m_Copy.channels));
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        m_Copy.streams[s] = laidOut[s];
        // The base class's stream table is kept equal to the copy's, offsets included.
        m_Streams[s] = laidOut[s];
    }
    m_Copy.bufferSize = total;
    m_Copy.vertexCount = static_cast<int>(vertexCount);
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        const VertexStreamInfo& info = laidOut[s];
        if (info.channelMask == 0)
            continue;
        const size_t bytes = info.stride * vertexCount;
        const size_t sourceOffset = data.streams[s].offset;
        // A source shorter than its layout claims gives what it holds; the rest stays as it was.
        if (data.buffer == nullptr || sourceOffset >= data.bufferSize)
            continue;
        // The check above keeps the subtraction from wrapping. A stream of 72 bytes at source
        // offset 200 in a 240-byte buffer copies 40.
        std::memcpy(m_Copy.buffer + info.offset, data.buffer + sourceOffset,
                    std::min(bytes, data.bufferSize - sourceOffset));
    }
    return true;
}

// Adds the stream's offset in the copy to the channel's offset within a vertex. A channel whose
// stream was not selected by the last update counts as absent.
uint8_t* BufferedVBO::GetChannelPointer(int channel, uint32_t& stride) const
{
    const ChannelInfo& info = m_Copy.channels[channel];
    if (!info.IsValid() || m_Copy.buffer == nullptr || m_Copy.streams[info.stream].channelMask == 0)
    {
        stride = 0;
        return nullptr;
    }
    const VertexStreamInfo& stream = m_Copy.streams[info.stream];
    stride = stream.stride;
    return m_Copy.buffer + stream.offset + info.offset;
}

void BufferedVBO::GetChannelPointers(uint8_t* pointers[6], uint32_t strides[6]) const
{
    for (int channel = 0; channel < 6; ++channel)
        pointers[channel] = GetChannelPointer(channel, strides[channel]);
}

// Doesn't test the buffer, so the offsets can still be asked for after the copy has been unloaded.
void BufferedVBO::GetChannelOffsets(size_t offsets[6], uint32_t strides[6]) const
{
    for (int channel = 0; channel < 6; ++channel)
    {
        const ChannelInfo& info = m_Copy.channels[channel];
        const VertexStreamInfo& stream = m_Copy.streams[info.stream];
        if (!info.IsValid() || stream.channelMask == 0)
        {
            offsets[channel] = 0;
            strides[channel] = 0;
            continue;
        }
        offsets[channel] = stream.offset + info.offset;
        strides[channel] = stream.stride;
    }
}

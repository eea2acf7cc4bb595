/*
 * Holds the fixed vertex layout of dynamic chunks and the meaning of each chunk kind. One table,
 * indexed by channel number, answers the size, format and dimension queries and is summed for the
 * stride, so the answers cannot disagree.
 */
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"

#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"

namespace
{
struct ChunkChannel
{
    int size;
    int format;
    int dimension;
};

// Position, normal, colour, first and second texture coordinate, tangent.
constexpr ChunkChannel kChunkChannels[6] = {
    {12, kChannelFormatFloat, 3}, {12, kChannelFormatFloat, 3}, {4, kChannelFormatColor, 1},
    {8, kChannelFormatFloat, 2},  {8, kChannelFormatFloat, 2},  {16, kChannelFormatFloat, 4},
};

// Guards the table; a channel outside it gets size, format and dimension 0.
bool IsChannel(int channel)
{
    return channel >= 0 && channel < 6;
}
} // namespace

int DynamicVBO::GetChunkChannelSize(int channel)
{
    return IsChannel(channel) ? kChunkChannels[channel].size : 0;
}

int DynamicVBO::GetChunkChannelFormat(int channel)
{
    return IsChannel(channel) ? kChunkChannels[channel].format : 0;
}

int DynamicVBO::GetChunkChannelDimension(int channel)
{
    return IsChannel(channel) ? kChunkChannels[channel].dimension : 0;
}

// Mask 0xd selects position, colour and first texture coordinate: 12 + 4 + 8 = 24 bytes. Bits
// above the sixth channel add nothing.
int DynamicVBO::GetChunkStride(uint32_t channelMask)
{
    int stride = 0;
    for (int channel = 0; channel < 6; ++channel)
    {
        if (channelMask & (1u << channel))
            stride += kChunkChannels[channel].size;
    }
    return stride;
}

bool DynamicVBO::IsIndexedChunkKind(int kind)
{
    return kind != kDrawTriangleStrip && kind != kDrawQuads;
}

int DynamicVBO::GetChunkTopology(int kind)
{
    switch (kind)
    {
    case kDrawTriangleStrip:
    case kDrawIndexedTriangleStrip: return kPrimitiveTriangleStrip;
    case kDrawQuads: return kPrimitiveQuads;
    case kDrawIndexedLines: return kPrimitiveLines;
    case kDrawIndexedPoints: return kPrimitivePoints;
    // Covers kDrawIndexedTriangles and any value outside the enum.
    default: return kPrimitiveTriangles;
    }
}

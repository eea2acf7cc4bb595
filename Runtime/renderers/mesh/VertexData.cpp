/*
 * Lays out vertex channels as interleaved streams inside one aligned block and carries vertex data
 * from one layout to another. BuildLayout derives the channel and stream records from a mask, a
 * count and two layout tables without touching memory; Resize then keeps, grows or replaces the
 * block to match. Reading uses the same arithmetic: Transfer reads the records, RebuildReadLayout
 * recomputes them, and either the block is allocated or RefuseRead empties the object. The records
 * describe the bytes at m_Data, so the two must agree again before a channel is accessed.
 */
#include "Runtime/renderers/mesh/VertexData.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>
#include <utility>

namespace
{
constexpr int kFormatSizes[4] = {4, 2, 4, 1};

// The sum is taken in 64 bits so that it cannot wrap near 4 GiB, and BuildLayout keeps its total
// far enough below that limit for the result to fit 32 bits. With a multiple of 16, 72 gives 87 /
// 16 * 16 = 80.
UInt32 RoundUp(UInt64 value, UInt32 multiple)
{
    return static_cast<UInt32>((value + multiple - 1) / multiple * multiple);
}
} // namespace

const VertexStreamsLayout kStreamsLayoutSingle = {{kVertexChannelMaskAll, 0, 0, 0}};
// Stream 0 admits position, normal and tangent (bits 0, 1 and 5); stream 1 admits colour and both
// texture coordinates (bits 2, 3 and 4).
const VertexStreamsLayout kStreamsLayoutSplit = {{0x23, 0x1C, 0, 0}};

const VertexChannelsLayout kChannelsLayoutFloat = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatFloat, 3},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 4},
}};
const VertexChannelsLayout kChannelsLayoutHalf = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatFloat16, 4},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat16, 2},
    {kChannelFormatFloat16, 2},
    {kChannelFormatFloat16, 4},
}};
const VertexChannelsLayout kChannelsLayoutPacked = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatByte, 4},
    {kChannelFormatColor, 1},
    {kChannelFormatFloat16, 2},
    {kChannelFormatFloat16, 2},
    {kChannelFormatByte, 4},
}};

int GetVertexFormatSize(int format)
{
    // Formats also arrive from serialized records, so the index is checked first;
    // RebuildReadLayout takes the 0 as a reason to refuse.
    return format >= 0 && format < 4 ? kFormatSizes[format] : 0;
}

VertexData::~VertexData()
{
    Deallocate();
}

// Resets the records and counts but leaves m_Data and m_Capacity alone. Resize depends on this:
// BuildLayout clears first, and the old block must survive until its vertices are kept or copied.
void VertexData::Clear()
{
    for (ChannelInfo& channel : m_Channels)
        channel = ChannelInfo();
    for (StreamInfo& stream : m_Streams)
        stream = StreamInfo();
    m_CurrentChannels = 0;
    m_VertexCount = 0;
    m_VertexSize = 0;
    m_DataSize = 0;
}

bool VertexData::BuildLayout(UInt32 channelMask, UInt32 vertexCount, const VertexStreamsLayout& streams,
                             const VertexChannelsLayout& channels)
{
    Clear();
    m_VertexCount = vertexCount;
    ChannelInfo built[kVertexChannelCount] = {};
    UInt64 total = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        const UInt32 mask = channelMask & streams.channelMasks[s] & kVertexChannelMaskAll;
        stream.channelMask = mask;
        if (mask == 0)
            continue;
        UInt32 stride = 0;
        for (int c = 0; c < kVertexChannelCount; ++c)
        {
            if (!(mask & (1u << c)))
                continue;
            const VertexChannelsLayout::Channel& layout = channels.channels[c];
            built[c].stream = static_cast<UInt8>(s);
            // The cast loses nothing: the stride was at most 255 after the previous channel, or
            // the loop would already have returned.
            built[c].offset = static_cast<UInt8>(stride);
            built[c].format = layout.format;
            built[c].dimension = layout.dimension;
            stride += static_cast<UInt32>(GetVertexFormatSize(layout.format)) * layout.dimension;
            if (stride > 255)
            {
                Clear();
                return false;
            }
        }
        // Each stream holds all its vertices before the next begins. Three vertices with mask 0x0B
        // in the split float layout give stream 0 a stride of 24 and 72 bytes; stream 1 then
        // starts at 80 with a stride of 8, so the data size is 104 and the vertex size 32.
        total = RoundUp(total, kVertexStreamAlign);
        stream.offset = static_cast<UInt32>(total);
        stream.stride = static_cast<UInt8>(stride);
        m_VertexSize += stride;
        total += static_cast<UInt64>(vertexCount) * stride;
        // The block carries padding and alignment beyond the data; all must fit 32 bits.
        if (total > 0xFFFFFFFFull - 2 * kVertexDataAlign)
        {
            Clear();
            return false;
        }
        m_CurrentChannels |= mask;
    }
    // A channel that was asked for but admitted by no stream gets a default record here, in step
    // with its missing bit in m_CurrentChannels.
    for (int c = 0; c < kVertexChannelCount; ++c)
        m_Channels[c] = (m_CurrentChannels & (1u << c)) ? built[c] : ChannelInfo();
    m_DataSize = static_cast<UInt32>(total);
    return true;
}

// Discards the old contents, unlike Resize. m_DataSize must be final before the call, since it
// sets both the allocation and the capacity; Transfer first raises it to the size of the blob it
// is about to read.
void VertexData::AllocateBlock()
{
    Deallocate();
    m_Data = static_cast<UInt8*>(VELTO_MALLOC_ALIGNED(kMemVertexData, m_DataSize + kVertexDataPadding, kVertexDataAlign));
    m_Capacity = m_DataSize;
}

bool VertexData::Resize(UInt32 vertexCount, UInt32 channelMask, const VertexStreamsLayout& streams,
                        const VertexChannelsLayout& channels)
{
    // BuildLayout overwrites the records in place, so the old ones are saved both for undoing a
    // failure and for locating the old channels during the copy.
    ChannelInfo oldChannels[kVertexChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::copy(m_Channels, m_Channels + kVertexChannelCount, oldChannels);
    std::copy(m_Streams, m_Streams + kMaxVertexStreams, oldStreams);
    UInt8* const oldData = m_Data;
    const UInt32 oldMask = m_CurrentChannels;
    const UInt32 oldCount = m_VertexCount;
    const UInt32 oldVertexSize = m_VertexSize;
    const UInt32 oldDataSize = m_DataSize;

    if (!BuildLayout(channelMask, vertexCount, streams, channels))
    {
        ErrorString(FormatString("Vertex data of %u vertices with channels 0x%X does not fit one vertex buffer",
                                 vertexCount, channelMask));
        // The block has not been touched yet, so putting the records back leaves the object as it
        // was before the call.
        std::copy(oldChannels, oldChannels + kVertexChannelCount, m_Channels);
        std::copy(oldStreams, oldStreams + kMaxVertexStreams, m_Streams);
        m_CurrentChannels = oldMask;
        m_VertexCount = oldCount;
        m_VertexSize = oldVertexSize;
        m_DataSize = oldDataSize;
        return false;
    }

    // Stream offsets take part in the comparison. A single stream stays at offset 0 whatever the
    // count, but in a split layout a new count can move stream 1: with a first stride of 24, going
    // from 3 to 4 vertices moves it from 80 to 96, and the data must then be copied.
    const bool sameLayout = std::equal(m_Channels, m_Channels + kVertexChannelCount, oldChannels) &&
                            std::equal(m_Streams, m_Streams + kMaxVertexStreams, oldStreams);
    if (oldData != nullptr && sameLayout)
    {
        // Shrinking keeps the capacity, so a later growth up to the old size needs no allocation.
        if (m_DataSize <= m_Capacity)
            return true;
        m_Data = static_cast<UInt8*>(
            VELTO_REALLOC_ALIGNED(kMemVertexData, oldData, m_DataSize + kVertexDataPadding, kVertexDataAlign));
        m_Capacity = m_DataSize;
        return true;
    }

    // Also reached with an unchanged layout when there is no block, for instance after Deallocate.
    m_Data = static_cast<UInt8*>(VELTO_MALLOC_ALIGNED(kMemVertexData, m_DataSize + kVertexDataPadding, kVertexDataAlign));
    m_Capacity = m_DataSize;
    if (oldData != nullptr)
    {
        // The old block is freed only after this copy, so both exist for a while. Just the
        // channels in both masks and the smaller vertex count are copied, which keeps reads and
        // writes inside their blocks.
        CopyVertexChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldStreams, oldChannels,
                           oldData, m_Streams, m_Channels, m_Data);
        VELTO_FREE(kMemVertexData, oldData);
    }
    return true;
}

void VertexData::CopyChannels(UInt32 vertexCount, UInt32 channelMask, const VertexData& source,
                              VertexData& destination)
{
    if (source.m_Data == nullptr || destination.m_Data == nullptr)
        return;
    // Both counts and both masks limit the copy, so a caller may pass a larger count or a wider
    // mask than either side holds.
    vertexCount = std::min({vertexCount, source.m_VertexCount, destination.m_VertexCount});
    CopyVertexChannels(vertexCount, channelMask & source.m_CurrentChannels & destination.m_CurrentChannels,
                       source.m_Streams, source.m_Channels, source.m_Data, destination.m_Streams,
                       destination.m_Channels, destination.m_Data);
}

void VertexData::GetStreamsLayout(VertexStreamsLayout& layout) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
}

void VertexData::GetChannelsLayout(VertexChannelsLayout& layout) const
{
    for (int c = 0; c < kVertexChannelCount; ++c)
        layout.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
}

// A stream may hold fewer channels than the layout admits, but no others: 0x03 in stream 0
// conforms to the split layout, while 0x09 does not, because bit 3 belongs to stream 1.
bool VertexData::ConformsToStreamsLayout(const VertexStreamsLayout& layout) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        if (m_Streams[s].channelMask & ~layout.channelMasks[s])
            return false;
    }
    return true;
}

bool VertexData::ConformsToChannelsLayout(const VertexChannelsLayout& layout) const
{
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        // Absent channels are ignored, so data with positions alone conforms wherever the position
        // entry matches.
        const ChannelInfo& channel = m_Channels[c];
        if (channel.IsValid() &&
            (channel.format != layout.channels[c].format || channel.dimension != layout.channels[c].dimension))
            return false;
    }
    return true;
}

// Exchanges ownership of the blocks without copying vertices. The capacity must travel with its
// pointer, or Resize would judge one block by the size of the other.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_Capacity, other.m_Capacity);
}

void VertexData::Deallocate()
{
    if (m_Data != nullptr)
        VELTO_FREE(kMemVertexData, m_Data);
    m_Data = nullptr;
    m_Capacity = 0;
}

// Offsets and strides from the stream are not used; only masks, formats and dimensions go into the
// new layout. Without a full set of streams, or when their masks name no channel, the data is
// taken as one float stream of the channels in m_CurrentChannels.
bool VertexData::RebuildReadLayout(bool streamsRead)
{
    VertexStreamsLayout streams = {};
    VertexChannelsLayout channels = {};
    UInt32 streamMasks = 0;
    if (streamsRead)
    {
        for (int c = 0; c < kVertexChannelCount; ++c)
            channels.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
        for (int s = 0; s < kMaxVertexStreams; ++s)
        {
            UInt32 mask = m_Streams[s].channelMask & kVertexChannelMaskAll;
            for (int c = 0; c < kVertexChannelCount; ++c)
            {
                if (!(mask & (1u << c)))
                    continue;
                const ChannelInfo& read = m_Channels[c];
                // A channel without components is absent; only a format the device
                // knows, with at most four components, is a vertex channel.
                if (read.dimension == 0)
                    mask &= ~(1u << c);
                else if (GetVertexFormatSize(read.format) == 0 || read.dimension > 4)
                    return false;
                // Channels are read as floats and vectors in place: every one
                // must start on a 4-byte boundary, as the engine's own layouts
                // do (three half floats would put the next channel off it).
                else if (GetVertexFormatSize(read.format) * read.dimension % 4 != 0)
                    return false;
            }
            // A channel in two streams would be laid out twice over one record.
            if (streamMasks & mask)
                return false;
            streams.channelMasks[s] = mask;
            streamMasks |= mask;
        }
    }
    // The count and mask are passed by value, so they survive the Clear at the start of
    // BuildLayout. The mask gathered from the streams replaces the m_CurrentChannels that was
    // read.
    if (streamMasks != 0)
        return BuildLayout(streamMasks, m_VertexCount, streams, channels);
    return BuildLayout(m_CurrentChannels, m_VertexCount, kStreamsLayoutSingle, kChannelsLayoutFloat);
}

// The message is built before Clear because it prints the counts and sizes that Clear resets.
void VertexData::RefuseRead(UInt32 byteSize, bool layoutValid)
{
    if (layoutValid)
        ErrorString(FormatString("Vertex data holds %u bytes, but %u vertices of %u bytes need %u; the vertices are dropped",
                                 byteSize, m_VertexCount, m_VertexSize, m_DataSize));
    else
        ErrorString(FormatString("Vertex data of %u vertices has a channel layout out of range; the vertices are dropped",
                                 m_VertexCount));
    Deallocate();
    Clear();
}

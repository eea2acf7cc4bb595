#pragma once
// The vertices of a piece of geometry: up to six channels in up to four
// interleaved streams of one block. Stream offsets are multiples of 16 and the
// block is 32-byte aligned with 16 spare bytes at its end, so the vector
// routines may read a little past the last vertex.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/MemoryLabels.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"
#include "Runtime/objects/serialize/SerializeTraits.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <algorithm>
#include <cstddef>
#include <vector>

/// A channel's number is also its bit in every channel mask.
enum VertexChannel
{
    kVertexChannelPosition = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelTexCoord0 = 3,
    kVertexChannelTexCoord1 = 4,
    kVertexChannelTangent = 5,
    kVertexChannelCount = 6,
};

enum
{
    kVertexChannelMaskAll = (1u << kVertexChannelCount) - 1,
    /// Stream offsets inside the block are rounded up to this.
    kVertexStreamAlign = 16,
    /// The block is allocated this much larger than its data.
    kVertexDataPadding = 16,
    kVertexDataAlign = 32,
};

/// Bytes of one component of a format; 0 for a value that is no format.
int GetVertexFormatSize(int format);

struct StreamInfo
{
    UInt32 channelMask = 0;
    /// Bytes from the block's start to the stream's first vertex.
    UInt32 offset = 0;
    UInt16 frequency = 0;
    /// Bytes per vertex of this stream.
    UInt8 stride = 0;
    UInt8 dividerOp = 0;

    bool operator==(const StreamInfo&) const = default;

    static const char* GetTypeString() { return "StreamInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(channelMask);
        TRANSFER(offset);
        TRANSFER(stride);
        TRANSFER(dividerOp);
        TRANSFER(frequency);
    }
};

/// Which channels each stream may hold.
struct VertexStreamsLayout
{
    UInt32 channelMasks[kMaxVertexStreams];
};

/// The (format, dimension) of each channel.
struct VertexChannelsLayout
{
    struct Channel
    {
        UInt8 format;
        UInt8 dimension;
    };
    Channel channels[kVertexChannelCount];
};

extern const VertexStreamsLayout kStreamsLayoutSingle;
extern const VertexStreamsLayout kStreamsLayoutSplit;
extern const VertexChannelsLayout kChannelsLayoutFloat;
extern const VertexChannelsLayout kChannelsLayoutHalf;
extern const VertexChannelsLayout kChannelsLayoutPacked;

/// A pointer that advances by a stride in bytes.
template <class T>
class StrideIterator
{
public:
    StrideIterator() = default;
    StrideIterator(void* pointer, size_t stride) : m_Pointer(static_cast<UInt8*>(pointer)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * m_Stride); }
    StrideIterator& operator++()
    {
        m_Pointer += m_Stride;
        return *this;
    }
    StrideIterator operator+(size_t count) const { return StrideIterator(m_Pointer + count * m_Stride, m_Stride); }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }

    void* GetPointer() const { return m_Pointer; }
    size_t GetStride() const { return m_Stride; }
    bool IsNull() const { return m_Pointer == nullptr; }

private:
    UInt8* m_Pointer = nullptr;
    size_t m_Stride = 0;
};

class VertexData
{
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    /// Computes the channel and stream records, the mask, the count and the data
    /// size for a layout; touches no data. A channel of the mask that no stream
    /// admits is dropped. False (everything left empty) when a stream would be
    /// wider than 255 bytes or the data larger than 4 GiB.
    bool BuildLayout(UInt32 channelMask, UInt32 vertexCount, const VertexStreamsLayout& streams,
                     const VertexChannelsLayout& channels);
    /// Relayouts and reallocates, keeping the data of the channels present before
    /// and after (converted where the format changes). New channels and vertices
    /// beyond the old count are left for the owner to fill.
    bool Resize(UInt32 vertexCount, UInt32 channelMask, const VertexStreamsLayout& streams,
                const VertexChannelsLayout& channels);
    /// Converts or copies the channels of the mask from source to destination,
    /// for the smaller of their vertex counts and vertexCount.
    static void CopyChannels(UInt32 vertexCount, UInt32 channelMask, const VertexData& source, VertexData& destination);

    template <class T>
    StrideIterator<T> GetChannelIterator(int channel) const
    {
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& stream = m_Streams[info.stream];
        if (!info.IsValid() || m_Data == nullptr)
            return StrideIterator<T>(nullptr, stream.stride);
        return StrideIterator<T>(m_Data + stream.offset + info.offset, stream.stride);
    }
    template <class T>
    StrideIterator<T> GetChannelEnd(int channel) const
    {
        return GetChannelIterator<T>(channel) + m_VertexCount;
    }

    void GetStreamsLayout(VertexStreamsLayout& layout) const;
    void GetChannelsLayout(VertexChannelsLayout& layout) const;
    bool ConformsToStreamsLayout(const VertexStreamsLayout& layout) const;
    bool ConformsToChannelsLayout(const VertexChannelsLayout& layout) const;

    void Swap(VertexData& other);
    /// Frees the block; the layout and counts stay.
    void Deallocate();

    bool HasChannel(int channel) const { return m_Channels[channel].IsValid(); }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    UInt32 GetChannelMask() const { return m_CurrentChannels; }
    UInt32 GetVertexCount() const { return m_VertexCount; }
    UInt32 GetVertexSize() const { return m_VertexSize; }
    UInt32 GetDataSize() const { return m_DataSize; }
    UInt8* GetDataPtr() { return m_Data; }
    const UInt8* GetDataPtr() const { return m_Data; }

    static const char* GetTypeString() { return "VertexData"; }
    /// Reading rebuilds every offset and stride from the masks and formats it
    /// reads and refuses (reported, left empty) records out of range, channels
    /// whose size is no multiple of 4 bytes (the next would be misaligned) and
    /// a blob shorter than that layout needs.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void Clear();
    void AllocateBlock();
    /// After the records were read: rebuilds the layout; false when they are not a
    /// layout this engine can hold.
    bool RebuildReadLayout(bool streamsRead);
    /// Reports why the vertex data just read cannot be used and leaves it empty.
    void RefuseRead(UInt32 byteSize, bool layoutValid);

    ChannelInfo m_Channels[kVertexChannelCount] = {};
    StreamInfo m_Streams[kMaxVertexStreams] = {};
    UInt32 m_VertexSize = 0;
    UInt8* m_Data = nullptr;
    UInt32 m_CurrentChannels = 0;
    UInt32 m_VertexCount = 0;
    UInt32 m_DataSize = 0;
    /// Bytes the block has room for: a layout kept while the vertices shrink
    /// and grow again (a script clearing its mesh and refilling it each frame)
    /// stays in its block.
    UInt32 m_Capacity = 0;
};

/// Converts or copies the channels of the mask between two layouts; a format
/// pair it cannot convert is reported and that channel left as it was.
void CopyVertexChannels(UInt32 vertexCount, UInt32 channelMask, const StreamInfo* sourceStreams,
                        const ChannelInfo* sourceChannels, const UInt8* sourceData, const StreamInfo* destinationStreams,
                        const ChannelInfo* destinationChannels, UInt8* destinationData);

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");

    if constexpr (TransferFunction::IsReading())
    {
        std::vector<ChannelInfo> channels;
        std::vector<StreamInfo> streams;
        transfer.Transfer(channels, "m_Channels");
        transfer.Transfer(streams, "m_Streams");
        if (channels.size() == kVertexChannelCount)
            std::copy(channels.begin(), channels.end(), m_Channels);
        const bool streamsRead = streams.size() == kMaxVertexStreams;
        for (int s = 0; s < kMaxVertexStreams; ++s)
            m_Streams[s] = streamsRead ? streams[s] : StreamInfo();
        const bool layoutValid = RebuildReadLayout(streamsRead);

        unsigned byteSize = 0;
        transfer.TransferTypeless(&byteSize, "m_DataSize");
        if (!layoutValid || byteSize < m_DataSize)
        {
            transfer.TransferTypelessData(byteSize, nullptr);
            RefuseRead(byteSize, layoutValid);
            return;
        }
        // Bytes past what the layout needs are kept: the size written is the size read.
        m_DataSize = byteSize;
        AllocateBlock();
        transfer.TransferTypelessData(byteSize, m_Data);
    }
    else if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        std::vector<ChannelInfo> channels(m_Channels, m_Channels + kVertexChannelCount);
        std::vector<StreamInfo> streams(m_Streams, m_Streams + kMaxVertexStreams);
        transfer.Transfer(channels, "m_Channels");
        transfer.Transfer(streams, "m_Streams");
        unsigned byteSize = m_Data != nullptr ? m_DataSize : 0;
        transfer.TransferTypeless(&byteSize, "m_DataSize");
        transfer.TransferTypelessData(byteSize, m_Data);
    }
}

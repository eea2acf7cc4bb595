#pragma once
// A mesh's vertex data as the device reads it: up to four interleaved
// streams in one block of memory, and for each of the six channels the stream
// that holds it with its offset, format and dimension. The mesh owns the
// memory; the device copies or uploads from it.

#include <cstddef>
#include <cstdint>

enum
{
    kMaxVertexStreams = 4,
};

/// Formats of a vertex channel.
enum VertexChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    /// Four bytes: red, green, blue, alpha.
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
};

/// Where one channel lives; meshes store it as it stands.
struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = kChannelFormatFloat;
    /// 0 when the channel is absent.
    uint8_t dimension = 0;

    bool IsValid() const { return dimension != 0; }
    bool operator==(const ChannelInfo&) const = default;

    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};

struct VertexStreamInfo
{
    /// Bit per channel (ShaderChannel) the stream holds.
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t stride = 0;
};

struct VertexBufferData
{
    ChannelInfo channels[6];
    VertexStreamInfo streams[kMaxVertexStreams];
    uint8_t* buffer = nullptr;
    size_t bufferSize = 0;
    int vertexCount = 0;
};

/// What MapVertexStream hands out: where the stream's vertices can be written.
struct VertexStreamData
{
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
};

/// A sprite's vertex as dynamic batching takes it.
struct SpriteVertex
{
    float position[3];
    float uv[2];
};

/*
 * Turns mesh or sprite vertices into tightly packed chunk vertices, applying the matrix on the
 * CPU. Meshes go through one general loop that looks up each channel's source and stride. Sprites
 * take either a vector kernel, for the usual mask, or a per-channel loop, and then have their
 * indices shifted to follow the vertices already in the chunk. Both paths must write exactly the
 * sizes DynamicVBO gives, or the chunk's stride would not match the data.
 */
#include "Runtime/gfxdevice/buffers/ChunkVertexTransform.h"

#include "Runtime/core/math/VertexKernels.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"

#include <cstring>
#include <emmintrin.h>

namespace
{
// The layout almost every sprite batch asks for: the vector kernel writes it
// whole, with no per-channel dispatch.
constexpr uint32_t kSpriteChunkMask =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
static_assert(sizeof(SpriteVertex) == 20, "the kernel reads 20-byte sprite vertices");

/// Sixteen-bit sums wrap as the scalar cast does. Four at a time: a quad's six
/// indices take one step and two single ones.
void OffsetIndices(const uint16_t* indices, uint32_t indexCount, uint32_t verticesWritten, uint16_t* destIndices)
{
    // Only the low 16 bits of the count are kept. With 8 vertices written, indices 0, 1, 2, 0, 2,
    // 3 become 8, 9, 10, 8, 10, 11.
    const __m128i offset = _mm_set1_epi16(static_cast<short>(verticesWritten));
    uint32_t i = 0;
    for (; i + 4 <= indexCount; i += 4)
    {
        // Loads and stores exactly eight bytes, so neither array is touched past its last index,
        // and neither needs 16-byte alignment.
        const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(destIndices + i), _mm_add_epi16(four, offset));
    }
    for (; i < indexCount; ++i)
        destIndices[i] = static_cast<uint16_t>(indices[i] + verticesWritten);
}

// Copies bytes instead of casting the pointer, because a vertex may start at an address that isn't
// aligned for floats. It relies on x, y and z lying next to each other.
Vector3f ReadVector3(const uint8_t* at)
{
    Vector3f v;
    std::memcpy(&v.x, at, sizeof(float) * 3);
    return v;
}

void WriteVector3(uint8_t* at, const Vector3f& v)
{
    std::memcpy(at, &v.x, sizeof(float) * 3);
}

/// Any other layout, channel by channel. Kept out of line: inlined, its
/// registers and stack would be saved on every sprite of the usual layout too.
[[gnu::noinline]] void TransformSpriteChannels(const SpriteVertex* vertices, void* dest, uint32_t channelMask,
                                               const Matrix4x4f& matrix, uint32_t vertexCount, ColorRGBA32 color)
{
    // The channels written and their sizes, once for all vertices: sprites
    // come by the thousand, four vertices each.
    int channels[kShaderChannelCount];
    int sizes[kShaderChannelCount];
    int channelCount = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) == 0)
            continue;
        channels[channelCount] = channel;
        // Entry c of both arrays describes the same channel. Channels are gathered in ascending
        // order, which is the order the chunk layout needs.
        sizes[channelCount] = DynamicVBO::GetChunkChannelSize(channel);
        ++channelCount;
    }
    uint8_t* out = static_cast<uint8_t*>(dest);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const SpriteVertex& vertex = vertices[v];
        for (int c = 0; c < channelCount; ++c)
        {
            const int size = sizes[c];
            switch (channels[c])
            {
            case kShaderChannelVertex:
                WriteVector3(out, matrix.MultiplyPoint3(Vector3f(vertex.position[0], vertex.position[1],
                                                                 vertex.position[2])));
                break;
            case kShaderChannelColor: std::memcpy(out, &color, sizeof(color)); break;
            case kShaderChannelTexCoord0:
            // A sprite has one texture coordinate, so both coordinate channels receive the same
            // pair.
            case kShaderChannelTexCoord1: std::memcpy(out, vertex.uv, sizeof(vertex.uv)); break;
            // Normals and tangents have no source in a sprite. They are zeroed, not skipped, so
            // that the following channels stay at their offsets.
            default: std::memset(out, 0, static_cast<size_t>(size)); break;
            }
            out += size;
        }
    }
}
} // namespace

// Resolves each channel to a source pointer and stride once, then writes vertex by vertex. dest
// needs room for count times the stride of channelMask. Source formats are not converted: the
// chunk's size in bytes is read from each channel, so the mesh must store it in the chunk's
// format.
uint32_t TransformVerticesToChunk(const VertexBufferData& data, void* dest, const Matrix4x4f& matrix,
                                  uint32_t firstVertex, uint32_t count, uint32_t channelMask)
{
    if (data.vertexCount <= 0 || firstVertex >= static_cast<uint32_t>(data.vertexCount))
        return 0;
    // Comparing with the remainder avoids an overflow in firstVertex + count. For 100 vertices, a
    // start of 90 and a count of 20, ten are written.
    if (count > static_cast<uint32_t>(data.vertexCount) - firstVertex)
        count = static_cast<uint32_t>(data.vertexCount) - firstVertex;

    const uint8_t* sources[kShaderChannelCount] = {};
    uint32_t strides[kShaderChannelCount] = {};
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = data.channels[channel];
        if (!info.IsValid() || data.buffer == nullptr)
            continue;
        const VertexStreamInfo& stream = data.streams[info.stream];
        // The pointer already includes firstVertex, so the loop below counts from zero.
        sources[channel] = data.buffer + stream.offset + info.offset + static_cast<size_t>(firstVertex) * stream.stride;
        strides[channel] = stream.stride;
    }

    uint8_t* out = static_cast<uint8_t*>(dest);
    for (uint32_t v = 0; v < count; ++v)
    {
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if ((channelMask & (1u << channel)) == 0)
                continue;
            const int size = DynamicVBO::GetChunkChannelSize(channel);
            // A null source marks a channel the mesh lacks; it still takes up its space in the
            // output.
            const uint8_t* in = sources[channel] != nullptr ? sources[channel] + static_cast<size_t>(v) * strides[channel]
                                                            : nullptr;
            if (in == nullptr)
                std::memset(out, 0, static_cast<size_t>(size));
            else if (channel == kShaderChannelVertex)
                WriteVector3(out, matrix.MultiplyPoint3(ReadVector3(in)));
            else if (channel == kShaderChannelNormal || channel == kShaderChannelTangent)
            {
                // A tangent's w (its handedness) is copied as it is.
                std::memcpy(out, in, static_cast<size_t>(size));
                // Must follow the full copy: it overwrites the first 12 bytes with the transformed
                // direction and leaves a tangent's last four alone.
                WriteVector3(out, matrix.MultiplyVector3(ReadVector3(in)));
            }
            else
                std::memcpy(out, in, static_cast<size_t>(size));
            out += size;
        }
    }
    return count;
}

// Vertices and indices are written independently. verticesWritten is the number of vertices before
// dest in the same chunk, and the caller must advance it after each sprite. destIndices needs room
// for indexCount entries.
void TransformVerticesAndOffsetIndices(const SpriteVertex* vertices, void* dest, uint32_t channelMask,
                                       const Matrix4x4f& matrix, uint32_t vertexCount, ColorRGBA32 color,
                                       const uint16_t* indices, uint32_t indexCount, uint32_t verticesWritten,
                                       uint16_t* destIndices)
{
    // The mask must match exactly; one channel more or less takes the slower loop. The usual
    // layout is 12 + 4 + 8 = 24 bytes a vertex.
    if (channelMask == kSpriteChunkMask)
    {
        uint32_t colorBits;
        // The kernel takes the colour as one 32-bit value; copying the bytes keeps their order in
        // memory.
        std::memcpy(&colorBits, &color, sizeof(colorBits));
        TransformSpriteVerticesNEON(vertices, vertices + vertexCount, matrix.m_Data, dest, colorBits);
    }
    else
        TransformSpriteChannels(vertices, dest, channelMask, matrix, vertexCount, color);
    OffsetIndices(indices, indexCount, verticesWritten, destIndices);
}

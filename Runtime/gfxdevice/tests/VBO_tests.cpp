// The vertex buffer contracts: the CPU copy's stream layout and mapping,
// the dynamic chunk layout, and the quad and index helpers.

#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/buffers/IndexAppending.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using GfxDeviceTests::RecordingVBO;

namespace
{
/// Two streams of 20 and 12 bytes stride, three vertices, each byte numbered.
struct TwoStreamMesh
{
    // Three vertices take 3 * 20 = 60 bytes in the first stream and 3 * 12 = 36 in the second,
    // packed with no gap. Each byte equals its own index, so a copied byte tells where it came
    // from.
    TwoStreamMesh() : bytes(60 + 36)
    {
        std::iota(bytes.begin(), bytes.end(), 0);
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelTexCoord0] = {0, 12, kChannelFormatFloat, 2};
        data.channels[kShaderChannelNormal] = {1, 0, kChannelFormatFloat, 3};
        data.streams[0] = {(1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0), 0, 20};
        data.streams[1] = {1u << kShaderChannelNormal, 60, 12};
        // Points into this object's own vector, so the mesh has to outlive each update that reads
        // it, and a copied mesh would still point at the first one's bytes.
        data.buffer = bytes.data();
        data.bufferSize = bytes.size();
        data.vertexCount = 3;
    }
    std::vector<uint8_t> bytes;
    VertexBufferData data;
};

TEST(BufferedVBO, StreamsLieInOrderRoundedTo16Bytes)
{
    TwoStreamMesh mesh;
    RecordingVBO vbo;
    ASSERT_TRUE(vbo.UpdateVertexData(mesh.data));
    const VertexBufferData& copy = vbo.GetCopy();
    EXPECT_EQ(copy.streams[0].offset, 0u);
    // The first stream's 60 bytes round up to 64, where the second begins; 64 + 36 = 100 then
    // rounds up to 112. The reported memory is larger still, 128.
    EXPECT_EQ(copy.streams[1].offset, 64u);
    EXPECT_EQ(copy.bufferSize, 112u);
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 128);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.buffer) % 32, 0u);
    // Source byte 60 moves to 64, so the copy is laid out afresh and not taken over as one block.
    EXPECT_EQ(copy.buffer[64], 60) << "the second stream's first byte";
    EXPECT_EQ(copy.buffer[59], 59);

    uint32_t stride = 0;
    EXPECT_EQ(vbo.GetChannelPointer(kShaderChannelTexCoord0, stride), copy.buffer + 12);
    EXPECT_EQ(stride, 20u);
    EXPECT_EQ(vbo.GetChannelPointer(kShaderChannelNormal, stride), copy.buffer + 64);
    // For a channel the mesh lacks, the pointer is null and the stride is written as 0, replacing
    // the 12 left by the call before.
    EXPECT_EQ(vbo.GetChannelPointer(kShaderChannelColor, stride), nullptr);
    EXPECT_EQ(stride, 0u);
    size_t offsets[6];
    uint32_t strides[6];
    vbo.GetChannelOffsets(offsets, strides);
    EXPECT_EQ(offsets[kShaderChannelNormal], 64u);
    EXPECT_EQ(strides[kShaderChannelVertex], 20u);
}

TEST(BufferedVBO, TheCopyIsReplacedOnlyWhenItsSizeChanges)
{
    TwoStreamMesh mesh;
    RecordingVBO vbo;
    vbo.UpdateVertexData(mesh.data);
    const uint8_t* first = vbo.GetCopy().buffer;
    // Same size, new content: the block must stay at its address and still take the changed byte.
    mesh.bytes[0] = 200;
    vbo.UpdateVertexData(mesh.data);
    EXPECT_EQ(vbo.GetCopy().buffer, first);
    EXPECT_EQ(vbo.GetCopy().buffer[0], 200);

    mesh.data.vertexCount = 2;
    vbo.UpdateVertexData(mesh.data);
    // Two vertices need 40 and 24 bytes, rounded to 48 and 32. The source offsets stay as they
    // were, so the second stream is still read from byte 60.
    EXPECT_EQ(vbo.GetCopy().bufferSize, 48u + 32u);
    EXPECT_EQ(vbo.GetCopy().vertexCount, 2);
}

TEST(BufferedVBO, StreamsOutsideTheUpdateSetAreLeftEmpty)
{
    TwoStreamMesh mesh;
    RecordingVBO vbo;
    vbo.SetStreamMode(1, kStreamModeDynamic);
    VBOStreamModeSet onlyDynamic;
    // Stream 0 was never given a mode and so still has no access; taking that mode out of the set
    // excludes it, while the dynamic stream 1 stays in.
    onlyDynamic.modes[kStreamModeNoAccess] = false;
    vbo.UpdateVertexData(mesh.data, onlyDynamic);
    EXPECT_EQ(vbo.GetCopy().streams[0].channelMask, 0u);
    // With stream 0 skipped, stream 1 moves to the front: its 36 bytes round up to 48, and the
    // copy's first byte is source byte 60.
    EXPECT_EQ(vbo.GetCopy().streams[1].offset, 0u);
    EXPECT_EQ(vbo.GetCopy().bufferSize, 48u);
    EXPECT_EQ(vbo.GetCopy().buffer[0], 60);
}

TEST(BufferedVBO, MappingNeedsAModeAndACopy)
{
    TwoStreamMesh mesh;
    RecordingVBO vbo;
    VertexStreamData stream;
    vbo.SetStreamMode(1, kStreamModeWritePersist);
    // The two conditions are tested apart: here stream 1 has a mode but there is no copy, and
    // after the update stream 0 has a copy but no mode.
    EXPECT_FALSE(vbo.MapVertexStream(stream, 1)) << "no copy yet";
    vbo.UpdateVertexData(mesh.data);
    EXPECT_FALSE(vbo.MapVertexStream(stream, 0)) << "stream mode 0";
    EXPECT_FALSE(vbo.IsStreamMapped(0));
    ASSERT_TRUE(vbo.MapVertexStream(stream, 1));
    EXPECT_TRUE(vbo.IsStreamMapped(1));
    EXPECT_EQ(stream.buffer, vbo.GetCopy().buffer + 64);
    EXPECT_EQ(stream.stride, 12u);
    EXPECT_EQ(stream.vertexCount, 3u);
    EXPECT_EQ(stream.channelMask, 1u << kShaderChannelNormal);
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeWritePersist));
    EXPECT_FALSE(vbo.HasStreamWithMode(kStreamModeDynamic));
    vbo.UnmapVertexStream(1);
    EXPECT_FALSE(vbo.IsStreamMapped(1));
    // Dropping the copy brings back the first state: stream 1 keeps its mode, yet mapping fails
    // and no memory is reported.
    vbo.UnloadSourceVertices();
    EXPECT_FALSE(vbo.MapVertexStream(stream, 1));
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 0);
}

TEST(DynamicVBOLayout, ChannelSizesFormatsAndStride)
{
    // Position 12, colour 4 and texture coordinate 8 make 24. Colour is one packed 4-byte element,
    // hence its dimension of 1 below.
    EXPECT_EQ(DynamicVBO::GetChunkStride((1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                         (1u << kShaderChannelTexCoord0)),
              24);
    EXPECT_EQ(DynamicVBO::GetChunkStride(0x3F), 60);
    EXPECT_EQ(DynamicVBO::GetChunkChannelFormat(kShaderChannelColor), kChannelFormatColor);
    EXPECT_EQ(DynamicVBO::GetChunkChannelDimension(kShaderChannelColor), 1);
    EXPECT_EQ(DynamicVBO::GetChunkChannelDimension(kShaderChannelTangent), 4);
    // The mask 0x3F covers channels 0 to 5, so 6 is the first index past them and must give a size
    // of 0.
    EXPECT_EQ(DynamicVBO::GetChunkChannelSize(6), 0);
}

TEST(QuadsToTriangles, ConvertsOnlyWhatFits)
{
    const uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint16_t triangles[12] = {};
    // The capacity is in bytes: 12 bytes hold six 16-bit indices, one quad. The seventh index is
    // compared too, and its 0 shows that nothing was written past the limit.
    EXPECT_EQ(QuadsToTriangles(triangles, 12, quads, 2), 1u);
    EXPECT_EQ(std::vector<uint16_t>(triangles, triangles + 7), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 0}));
    // The full 24 bytes take both quads; the second becomes 4, 5, 6 and 4, 6, 7.
    EXPECT_EQ(QuadsToTriangles(triangles, sizeof(triangles), quads, 2), 2u);
    EXPECT_EQ(triangles[11], 7);
}

TEST(AppendIndicesWithBaseVertex, OffsetsByTheVerticesWrittenAndJoinsStrips)
{
    uint16_t out[16] = {};
    const uint16_t strip[3] = {10, 11, 12};
    // A mesh whose vertices start at 10, written first: 0, 1, 2 and the odd close.
    EXPECT_EQ(AppendIndicesWithBaseVertex(out, strip, 0, 3, 10, 0, true), 4u);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 4), (std::vector<uint16_t>{0, 1, 2, 2}));
    // The same after 3 vertices: the join, then 3, 4, 5 and the close.
    EXPECT_EQ(AppendIndicesWithBaseVertex(out + 4, strip, 0, 3, 10, 3, true), 6u);
    EXPECT_EQ(std::vector<uint16_t>(out + 4, out + 10), (std::vector<uint16_t>{2, 3, 3, 4, 5, 5}));
    // The offset is in bytes, so 2 skips one 16-bit index and reading starts at 11, written as 11
    // - 10 = 1. Outside strip mode there is neither join nor close.
    EXPECT_EQ(AppendIndicesWithBaseVertex(out, strip, 2, 2, 10, 0, false), 2u) << "from the byte offset";
    EXPECT_EQ(out[0], 1);
}
} // namespace

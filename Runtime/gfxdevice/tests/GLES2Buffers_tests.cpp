// The OpenGL ES 2 device's buffers on Mesa, checked by read-back: streams
// mapped inside their GL buffer by range or whole, or in the CPU copy when
// the driver offers neither, and geometry streamed through buffer rings
// where client memory is not preferred.

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles20/DynamicVBOGLES20.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/VBOGLES20.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using GfxDeviceTests::DeviceTest;
using GfxDeviceTests::Pixels;

namespace
{
// Each test writes coloured geometry through a buffer class, draws it over the middle pixel and
// compares the colour read back, so a write that went to the wrong place shows as a wrong colour.
// The first test builds a new device for each set of hidden extensions and rewrites one mesh over
// several rounds. The second clears a preference in the graphics caps, then fills and draws chunks
// of two sizes. Both call Prepare on the device they use before the draws they check, since those
// rely on the state it leaves.
class GLES2Buffers : public DeviceTest
{
protected:
    void Prepare()
    {
        SetPassThroughState();
        const ColorRGBAf white(1, 1, 1, 1);
        const ColorRGBAf corners[4] = {white, white, white, white};
        DrawColoredQuad(corners); // leaves the vertex-colour combiner set
    }

    // Names components, not streams, so the same assignment draws the interleaved mesh, the
    // two-stream mesh and the dynamic chunks.
    static ChannelAssigns Channels()
    {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        return channels;
    }

    /// The middle pixel's colour after clearing to black and drawing.
    template <class Draw> std::vector<int> DrawnColor(Draw draw)
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
        draw();
        const Pixels pixels = ReadBack();
        // Row times width plus column, at four bytes a pixel: were kSize 64, this would be (32 *
        // 64 + 32) * 4 = 8320. Alpha is left out of the result.
        const size_t middle = (kSize / 2 * kSize + kSize / 2) * 4;
        return {pixels[middle], pixels[middle + 1], pixels[middle + 2]};
    }
};

// A quad over the viewport in the first four of 100 vertices (above the
// client-memory limit when dynamic): interleaved in one stream, or positions and colours in two.
constexpr int kES2MeshVertices = 100;

// The upload description points into memory, which the caller owns and which is overwritten here.
// The colours start as zeros, so a test has to write them before it draws. The caller gives the
// mesh back through DeleteVBO.
GLES2VBO* MakeES2Mesh(GfxDevice& device, bool twoStreams, int mode, std::vector<uint8_t>& memory)
{
    static const float kCorners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Both layouts need 16 bytes a vertex, 12 of position and 4 of colour, 1,600 in all. The zeros
    // put the 96 spare vertices at the origin.
    memory.assign(kES2MeshVertices * 16, 0);
    VertexBufferData data;
    data.buffer = memory.data();
    data.bufferSize = memory.size();
    data.vertexCount = kES2MeshVertices;
    if (twoStreams)
    {
        std::memcpy(memory.data(), kCorners, sizeof(kCorners));
        data.streams[0] = {1u << kShaderChannelVertex, 0, 12};
        // The colours follow all 100 positions: they start at byte 1,200 and take 400, ending
        // exactly at the buffer's end.
        data.streams[1] = {1u << kShaderChannelColor, kES2MeshVertices * 12, 4};
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {1, 0, kChannelFormatColor, 1};
    }
    else
    {
        for (int i = 0; i < 4; ++i)
            std::memcpy(memory.data() + 16 * i, kCorners[i], 12);
        data.streams[0] = {1u << kShaderChannelVertex | 1u << kShaderChannelColor, 0, 16};
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        // Offset 12 steps over the three position floats within each 16-byte vertex.
        data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
    }
    auto* vbo = static_cast<GLES2VBO*>(device.CreateVBO());
    vbo->SetStreamMode(0, mode);
    vbo->SetStreamMode(1, mode);
    vbo->UploadVertexData(data);
    static const uint16_t kTriangles[6] = {0, 1, 2, 0, 2, 3};
    vbo->UploadIndexData(kTriangles, 6);
    return vbo;
}

TEST_P(GLES2Buffers, StreamsMapInsideTheirBufferWhereTheDriverCan)
{
    struct Case
    {
        // Extensions the driver is made to seem to lack; the last one names the case in failure
        // messages.
        std::vector<std::string> hidden;
        bool twoStreams;
        int mode;
        // Whether the stream holding the colours is expected to map outside the CPU copy.
        bool inBuffer;
    };
    // A stream that is a part of one of three buffers in rotation is written
    // through the copy: mapped in place, the other streams there would be stale.
    const Case cases[] = {
        {{}, false, kStreamModeDynamic, true},
        {{}, true, kStreamModeWritePersist, true},
        {{}, true, kStreamModeDynamic, false},
        {{"GL_EXT_map_buffer_range"}, false, kStreamModeDynamic, true},
        {{"GL_EXT_map_buffer_range"}, true, kStreamModeWritePersist, false},
        {{"GL_EXT_map_buffer_range", "GL_OES_mapbuffer"}, false, kStreamModeDynamic, false},
    };
    for (const Case& c : cases)
    {
        // Set before the device is recreated, so that the new device starts with these extensions
        // already hidden.
        GLES::SetHiddenExtensions(c.hidden);
        RecreateDevice(2);
        Prepare();
        const std::string what = std::string(c.twoStreams ? "two streams" : "one stream") + " of mode " +
                                 std::to_string(c.mode) + " without " +
                                 (c.hidden.empty() ? "nothing" : c.hidden.back());
        std::vector<uint8_t> memory;
        GLES2VBO* vbo = MakeES2Mesh(*m_Device, c.twoStreams, c.mode, memory);
        // Holds in every case, even with both mapping extensions hidden: the cases differ in where
        // a mapping points, not in where the vertices are drawn from.
        ASSERT_TRUE(vbo->IsVertexDataInBuffer()) << what;
        ASSERT_EQ(vbo->GetVertexBufferCount(), c.mode == kStreamModeDynamic ? 3 : 1) << what;
        uint8_t green[3] = {0, 200, 0};
        // Four rounds are one more than the three buffers of a dynamic mesh, so at least one
        // buffer has to be used again.
        for (int round = 0; round < 4; ++round)
        {
            // Red goes 0, 40, 80, 120, so a draw that still shows an earlier round's colours
            // fails.
            green[0] = static_cast<uint8_t>(40 * round);
            // Every other round the positions of two streams shrink the quad
            // to the left half, off the middle pixel.
            const bool shrunk = c.twoStreams && (round & 1);
            if (c.twoStreams)
            {
                VertexStreamData positions;
                ASSERT_TRUE(vbo->MapVertexStream(positions, 0)) << what;
                const float right = shrunk ? 0.0f : 1.0f;
                const float corners[4][3] = {{-1, -1, 0}, {right, -1, 0}, {right, 1, 0}, {-1, 1, 0}};
                // Clears all 100 positions, since only the first four are written below.
                std::memset(positions.buffer, 0, positions.vertexCount * positions.stride);
                for (int v = 0; v < 4; ++v)
                    std::memcpy(positions.buffer + v * positions.stride, corners[v], 12);
                vbo->UnmapVertexStream(0);
            }
            VertexStreamData stream;
            const unsigned index = c.twoStreams ? 1 : 0;
            ASSERT_TRUE(vbo->MapVertexStream(stream, index)) << what;
            const uint8_t* copy = vbo->GetCopy().buffer;
            // A pointer from the copy's first byte up to, but not including, its end means the
            // mapping handed out CPU memory.
            const bool inCopy = stream.buffer >= copy && stream.buffer < copy + vbo->GetCopy().bufferSize;
            EXPECT_EQ(!inCopy, c.inBuffer) << what;
            for (uint32_t v = 0; v < stream.vertexCount; ++v)
            {
                const uint8_t color[4] = {green[0], green[1], green[2], 255};
                // The colour is the whole vertex in a stream of its own, but sits behind 12 bytes
                // of position when interleaved.
                std::memcpy(stream.buffer + v * stream.stride + (c.twoStreams ? 0 : 12), color, 4);
                if (!c.twoStreams && v >= 4)
                    std::memset(stream.buffer + v * stream.stride, 0, 12);
            }
            if (!c.twoStreams)
            {
                // A mapping with invalidation leaves nothing behind: the positions are written too.
                static const float kCorners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
                for (int v = 0; v < 4; ++v)
                    std::memcpy(stream.buffer + v * stream.stride, kCorners[v], 12);
            }
            // Must come before the draw: GL refuses to draw from a buffer that is still mapped.
            vbo->UnmapVertexStream(index);
            // Black in rounds 1 and 3 shows that the new positions reached the draw as well as the
            // new colours.
            const std::vector<int> expected =
                shrunk ? std::vector<int>{0, 0, 0} : std::vector<int>{green[0], green[1], green[2]};
            EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(Channels(), 0, 6, kPrimitiveTriangles, 0, 4); }), expected)
                << what << ", round " << round;
        }
        m_Device->DeleteVBO(vbo);
    }
}

TEST_P(GLES2Buffers, WithoutClientMemoryGeometryStreamsThroughRings)
{
    // The dynamic VBO reads the preference when the device first makes it.
    GetGraphicsCaps().gles.useClientMemoryForDynamicGeometry = false;
    Prepare();
    auto& dynamic = static_cast<DynamicGLES2VBO&>(m_Device->GetDynamicVBO());
    ASSERT_TRUE(dynamic.UsesStreamingRings());

    struct Case
    {
        uint32_t quads;
        bool large;
    };
    // 8 quads are 512 bytes; 400 are 25,600, past half the large ring's 32 KB buffers.
    const Case cases[] = {{8, false}, {8, false}, {400, true}, {8, false}};
    std::vector<GLuint> buffers;
    for (const Case& c : cases)
    {
        // Must match the mask given to GetChunk: three floats, then four colour bytes, 16 bytes in
        // all.
        struct Vertex
        {
            float position[3];
            uint8_t color[4];
        };
        void* vertices = nullptr;
        void* indices = nullptr;
        const uint32_t mask = 1u << kShaderChannelVertex | 1u << kShaderChannelColor;
        ASSERT_TRUE(dynamic.GetChunk(mask, c.quads * 4, c.quads * 6, kDrawIndexedTriangles, &vertices, &indices));
        static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        auto* out = static_cast<Vertex*>(vertices);
        auto* outIndices = static_cast<uint16_t*>(indices);
        for (uint32_t q = 0; q < c.quads; ++q)
        {
            const bool last = q + 1 == c.quads;
            // The last quad is blue and the others cyan, all over the same area. The middle is
            // blue only if the chunk arrived and was drawn to its very end.
            for (int k = 0; k < 4; ++k)
                out[q * 4 + k] = {{kCorners[k][0], kCorners[k][1], 0}, {0, uint8_t(last ? 0 : 255), 255, 255}};
            // 400 quads have 1,600 vertices, so the highest index is 1,599, well within 16 bits.
            const uint16_t b = static_cast<uint16_t>(q * 4);
            const uint16_t six[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
            std::memcpy(outIndices + q * 6, six, sizeof(six));
        }
        dynamic.ReleaseChunk(c.quads * 4, c.quads * 6);
        EXPECT_EQ(dynamic.GetLastVertexRing() == dynamic.GetLargeVertexRing(), c.large) << c.quads << " quads";
        buffers.push_back(dynamic.GetLastVertexRing()->GetCurrentBuffer());
        EXPECT_EQ(DrawnColor([&] { dynamic.DrawChunk(Channels()); }), (std::vector<int>{0, 0, 255}))
            << c.quads << " quads";
    }
    EXPECT_NE(buffers[0], buffers[1]) << "each write goes to the ring's next buffer";
    // The third chunk went to the large ring, so entries 1 and 3 are successive writes to the
    // other one.
    EXPECT_NE(buffers[1], buffers[3]);

    const ColorRGBAf red(1, 0, 0, 1);
    const ColorRGBAf corners[4] = {red, red, red, red};
    EXPECT_EQ(DrawnColor([&] { DrawColoredQuad(corners); }), (std::vector<int>{255, 0, 0}))
        << "the immediate mode streams through the rings too";
    GetGraphicsCaps().gles.useClientMemoryForDynamicGeometry = true;
}

INSTANTIATE_TEST_SUITE_P(Level, GLES2Buffers, ::testing::Values(2),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace

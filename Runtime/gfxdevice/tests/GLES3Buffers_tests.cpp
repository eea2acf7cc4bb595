// The OpenGL ES 3 device's own buffers on Mesa, checked by read-back: mesh
// streams in pooled buffers drawn through cached vertex arrays, streams
// rewritten through their ring of three, indices kept out of reuse while in
// flight, quads, rebuilt buffers, dynamic chunks in CPU memory or uploaded
// whole into the kept buffer, and the uniform buffers of programs' matrices.

#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"
#include "Runtime/gfxdevice/gles30/DynamicVBOGLES30.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/gfxdevice/gles30/VBOGLES30.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using GfxDeviceTests::DeviceTest;
using GfxDeviceTests::Pixels;

namespace
{
class GLES3Buffers : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        SetPassThroughState();
        const ColorRGBAf white(1, 1, 1, 1);
        const ColorRGBAf corners[4] = {white, white, white, white};
        DrawColoredQuad(corners); // leaves the vertex-colour combiner set
    }

    /// Stream 0: positions of a quad over the viewport (of its first three
    /// corners, a triangle over the lower right half, when vertexCount is 3);
    /// stream 1: its colours.
    VertexBufferData MeshData(const uint8_t color[4], int vertexCount = 4)
    {
        static const float kCorners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        const size_t positions = 12u * vertexCount;
        m_Memory.assign(positions + 4u * vertexCount, 0);
        std::memcpy(m_Memory.data(), kCorners, positions);
        for (int i = 0; i < vertexCount; ++i)
            std::memcpy(m_Memory.data() + positions + 4 * i, color, 4);
        VertexBufferData data;
        data.buffer = m_Memory.data();
        data.bufferSize = m_Memory.size();
        data.vertexCount = vertexCount;
        data.streams[0] = {1u << kShaderChannelVertex, 0, 12};
        data.streams[1] = {1u << kShaderChannelColor, static_cast<uint32_t>(positions), 4};
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {1, 0, kChannelFormatColor, 1};
        return data;
    }

    GLES3VBO* MakeMesh(const uint8_t color[4], int colorMode)
    {
        auto* vbo = static_cast<GLES3VBO*>(m_Device->CreateVBO());
        vbo->SetStreamMode(0, kStreamModeWritePersist);
        vbo->SetStreamMode(1, colorMode);
        vbo->UploadVertexData(MeshData(color));
        static const uint16_t kTriangles[6] = {0, 1, 2, 0, 2, 3};
        vbo->UploadIndexData(kTriangles, 6);
        return vbo;
    }

    static ChannelAssigns MeshChannels()
    {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelColor, kVertexCompColor);
        return channels;
    }

    /// The colour of the middle pixel after clearing to black and drawing.
    template <class Draw> std::vector<int> DrawnColor(Draw draw)
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
        draw();
        const Pixels pixels = ReadBack();
        const size_t middle = (kSize / 2 * kSize + kSize / 2) * 4;
        return {pixels[middle], pixels[middle + 1], pixels[middle + 2]};
    }

    void EndFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Device->BeginFrame();
            m_Device->EndFrame();
        }
    }

    std::vector<uint8_t> m_Memory;
};

TEST_P(GLES3Buffers, EachVertexArrayKeepsTheIndexBufferItWasLeftWith)
{
    using namespace GLESBufferBindings;
    Invalidate();
    GLuint arrays[2] = {};
    GLuint buffers[3] = {};
    glGenVertexArrays(2, arrays);
    glGenBuffers(3, buffers);
    auto bound = [] {
        GLint name = 0;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &name);
        return static_cast<GLuint>(name);
    };
    // Whether a filtered bind reaches GL: another buffer is bound behind the filter's back first.
    auto reachesGL = [&](GLuint buffer, GLuint spare) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spare);
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        const bool reached = bound() == buffer;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        return reached;
    };
    BindVertexArray(arrays[0]);
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    BindVertexArray(arrays[1]);
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    BindVertexArray(arrays[0]);
    EXPECT_EQ(bound(), buffers[0]);
    // Known to be held: a bind of it sends nothing.
    EXPECT_FALSE(reachesGL(buffers[0], buffers[2]));

    // A buffer deleted while another array is bound is forgotten in every
    // array: its name may come back for another buffer.
    BindVertexArray(arrays[1]);
    DeleteBuffers(1, &buffers[0]);
    BindVertexArray(arrays[0]);
    EXPECT_TRUE(reachesGL(buffers[0], buffers[2]));

    // So is a deleted array, whose name a new one may take.
    BindVertexArray(0);
    DeleteVertexArrays(1, &arrays[1]);
    glGenVertexArrays(1, &arrays[1]);
    BindVertexArray(arrays[1]);
    EXPECT_TRUE(reachesGL(buffers[1], buffers[2]));

    BindVertexArray(0);
    DeleteVertexArrays(2, arrays);
    DeleteBuffers(3, buffers);
    Invalidate();
}

TEST_P(GLES3Buffers, WritingAnIndexBufferLeavesTheBoundVertexArraysIndexBuffer)
{
    // A mesh's index upload while another mesh's vertex array is bound (a
    // script rebuilding its mesh between draws) must not become that array's
    // index buffer, which its next draw would then bind again.
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t green[4] = {0, 255, 0, 255};
    GLES3VBO* first = MakeMesh(red, kStreamModeWritePersist);
    EXPECT_EQ(DrawnColor([&] { first->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }),
              (std::vector<int>{255, 0, 0}));
    GLint array = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &array);
    ASSERT_NE(array, 0) << "the mesh draws from a vertex array of its own";
    GLES3VBO* second = MakeMesh(green, kStreamModeWritePersist);
    GLint stillBound = 0;
    GLint indices = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &stillBound);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indices);
    EXPECT_EQ(stillBound, array);
    EXPECT_EQ(static_cast<GLuint>(indices), first->GetIndexBuffer());
    EXPECT_EQ(DrawnColor([&] { second->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }),
              (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(DrawnColor([&] { first->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }),
              (std::vector<int>{255, 0, 0}));
    m_Device->DeleteVBO(first);
    m_Device->DeleteVBO(second);
}

TEST_P(GLES3Buffers, StreamsDrawThroughAtMostEightCachedVertexArrays)
{
    const uint8_t orange[4] = {255, 128, 0, 255};
    GLES3VBO* vbo = MakeMesh(orange, kStreamModeWritePersist);
    ASSERT_NE(vbo->GetStreamBuffer(0), vbo->GetStreamBuffer(1)) << "each stream has a buffer of its own";
    EXPECT_EQ(vbo->GetRuntimeMemorySize(), 48 + 16 + 12);
    const std::vector<int> expected = {255, 128, 0};
    EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }), expected);
    EXPECT_EQ(vbo->GetCachedVertexArrayCount(), 1);
    vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(vbo->GetCachedVertexArrayCount(), 1) << "the same assignment hits";

    // Eight more assignments, each also feeding one unused texture coordinate
    // input: seven fill the cache, the ninth draws by binding directly.
    for (int extra = 0; extra < 8; ++extra)
    {
        ChannelAssigns channels = MeshChannels();
        channels.Bind(kShaderChannelVertex, kVertexCompTexCoord0 + extra);
        EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(channels, 0, 6, kPrimitiveTriangles, 0, 4); }), expected)
            << "assignment " << extra;
        EXPECT_EQ(vbo->GetCachedVertexArrayCount(), std::min(extra + 2, 8));
    }
    EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }), expected)
        << "the first vertex array is still good after a direct draw";
    m_Device->DeleteVBO(vbo);
}

TEST_P(GLES3Buffers, AMappedStreamMovesOnWhileItsBufferIsInFlight)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    GLES3VBO* vbo = MakeMesh(red, kStreamModeDynamic);
    const GLuint first = vbo->GetStreamBuffer(1);
    auto recolor = [&](uint8_t r, uint8_t g, uint8_t b) {
        VertexStreamData stream;
        ASSERT_TRUE(vbo->MapVertexStream(stream, 1));
        ASSERT_EQ(stream.stride, 4u);
        ASSERT_EQ(stream.vertexCount, 4u);
        for (int i = 0; i < 4; ++i)
        {
            const uint8_t color[4] = {r, g, b, 255};
            std::memcpy(stream.buffer + 4 * i, color, 4);
        }
        vbo->UnmapVertexStream(1);
    };
    recolor(0, 255, 0);
    EXPECT_EQ(vbo->GetRingIndex(1), 0) << "a buffer never drawn is written in place";
    EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }),
              (std::vector<int>{0, 255, 0}));
    struct Step
    {
        uint8_t color[3];
        int ring;
    };
    const Step steps[] = {{{0, 0, 255}, 1}, {{255, 255, 0}, 2}, {{0, 255, 255}, 0}};
    for (const Step& step : steps)
    {
        recolor(step.color[0], step.color[1], step.color[2]);
        EXPECT_EQ(vbo->GetRingIndex(1), step.ring);
        EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }),
                  (std::vector<int>{step.color[0], step.color[1], step.color[2]}));
    }
    EXPECT_EQ(vbo->GetStreamBuffer(1), first) << "the ring came round to its first buffer";
    EXPECT_EQ(vbo->GetRingIndex(0), 0) << "the stream left alone stays where it was";
    m_Device->DeleteVBO(vbo);
}

TEST_P(GLES3Buffers, VerticesUploadedAgainInTheSameLayoutKeepTheirVertexArrays)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    GLES3VBO* vbo = MakeMesh(red, kStreamModeDynamic);
    EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }),
              (std::vector<int>{255, 0, 0}));
    const GLuint first = vbo->GetStreamBuffer(1);
    // Uploaded anew each draw, as a mesh whose colours a script changes: a
    // buffer just drawn is not written, the next of the stream's ring is,
    // and each ring position's vertex array is made once and kept.
    struct Step
    {
        uint8_t color[4];
        int ring;
        int cachedArrays;
    };
    const Step steps[] = {{{0, 0, 255, 255}, 1, 2},
                          {{255, 255, 0, 255}, 2, 3},
                          {{0, 255, 255, 255}, 0, 3},
                          {{255, 0, 255, 255}, 1, 3}};
    for (const Step& step : steps)
    {
        vbo->UploadVertexData(MeshData(step.color));
        EXPECT_EQ(vbo->GetRingIndex(1), step.ring);
        EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }),
                  (std::vector<int>{step.color[0], step.color[1], step.color[2]}))
            << "ring " << step.ring;
        EXPECT_EQ(vbo->GetCachedVertexArrayCount(), step.cachedArrays) << "ring " << step.ring;
        m_Device->EndFrame();
    }
    EXPECT_EQ(vbo->GetRingIndex(0), 0) << "the positions, the same each time, were not written again";
    EXPECT_NE(vbo->GetStreamBuffer(1), first);

    // Another vertex count is another layout: the buffers and arrays are made anew.
    const uint8_t green[4] = {0, 255, 0, 255};
    vbo->UploadVertexData(MeshData(green, 3));
    EXPECT_EQ(vbo->GetCachedVertexArrayCount(), 0);
    EXPECT_EQ(vbo->GetRingIndex(1), 0);
    static const uint16_t kLowerRight[3] = {0, 1, 2};
    vbo->UploadIndexData(kLowerRight, 3);
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    vbo->DrawIndexed(MeshChannels(), 0, 3, kPrimitiveTriangles, 0, 3);
    const Pixels pixels = ReadBack();
    EXPECT_EQ(pixels[(1 * kSize + kSize - 2) * 4 + 1], 255) << "lower right";
    EXPECT_EQ(pixels[((kSize - 2) * kSize + 1) * 4 + 1], 0) << "upper left";
    m_Device->DeleteVBO(vbo);
}

// A stream rewritten while a draw may still read it, four times in one frame
// and once after each of three frames: a dynamic stream moves round the
// ring it took with its layout, another moves only to a free buffer of the
// pool and else is written on with new storage; neither makes a buffer, and
// every draw shows the colour just written.
TEST_P(GLES3Buffers, StreamsRewrittenWhileDrawnMakeNoBuffer)
{
    const uint8_t colors[4][4] = {{0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    for (int mode : {kStreamModeDynamic, kStreamModeWritePersist})
    {
        const uint8_t red[4] = {255, 0, 0, 255};
        GLES3VBO* vbo = MakeMesh(red, mode);
        const uint64_t made = DataBufferPoolGLES30::Get().GetMisses();
        std::vector<int> expected = {255, 0, 0};
        for (bool framePerWrite : {false, true})
        {
            for (const auto& color : colors)
            {
                EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }),
                          expected)
                    << "mode " << mode;
                vbo->UploadVertexData(MeshData(color));
                expected = {color[0], color[1], color[2]};
                if (framePerWrite)
                    m_Device->EndFrame();
            }
        }
        EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }), expected)
            << "mode " << mode;
        EXPECT_EQ(DataBufferPoolGLES30::Get().GetMisses(), made) << "mode " << mode;
        m_Device->DeleteVBO(vbo);
    }
}

// A script setting a mesh's vertices and triangles every frame, mostly the
// same: what the buffers hold already is not sent again, so a buffer just
// drawn does not move on; what a mapping wrote is not what the copy holds,
// so the copy's bytes are sent after one.
TEST_P(GLES3Buffers, VerticesAndIndicesUploadedUnchangedStayWhereTheyAre)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    GLES3VBO* vbo = MakeMesh(red, kStreamModeDynamic);
    static const uint16_t kTriangles[6] = {0, 1, 2, 0, 2, 3};
    const auto drawn = [&] {
        return DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); });
    };
    EXPECT_EQ(drawn(), (std::vector<int>{255, 0, 0}));
    const GLuint vertices = vbo->GetStreamBuffer(1), indices = vbo->GetIndexBuffer();
    for (int frame = 0; frame < 3; ++frame)
    {
        vbo->UploadVertexData(MeshData(red));
        vbo->UploadIndexData(kTriangles, 6);
        EXPECT_EQ(vbo->GetStreamBuffer(1), vertices) << "frame " << frame;
        EXPECT_EQ(vbo->GetIndexBuffer(), indices) << "frame " << frame;
        EXPECT_EQ(drawn(), (std::vector<int>{255, 0, 0})) << "frame " << frame;
    }

    VertexStreamData stream;
    ASSERT_TRUE(vbo->MapVertexStream(stream, 1));
    for (int i = 0; i < 4; ++i)
    {
        const uint8_t blue[4] = {0, 0, 255, 255};
        std::memcpy(stream.buffer + 4 * i, blue, 4);
    }
    vbo->UnmapVertexStream(1);
    EXPECT_EQ(drawn(), (std::vector<int>{0, 0, 255}));
    vbo->UploadVertexData(MeshData(red));
    EXPECT_EQ(drawn(), (std::vector<int>{255, 0, 0})) << "the red copy sent over the mapped blue";
    m_Device->DeleteVBO(vbo);
}

TEST_P(GLES3Buffers, IndicesDrawnThisFrameGoToAnotherBuffer)
{
    const uint8_t white[4] = {255, 255, 255, 255};
    GLES3VBO* vbo = MakeMesh(white, kStreamModeWritePersist);
    const GLuint drawn = vbo->GetIndexBuffer();
    vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4);
    // Only the lower right triangle: the upper left corner stays black.
    static const uint16_t kLowerRight[6] = {0, 1, 2, 0, 1, 2};
    vbo->UploadIndexData(kLowerRight, 6);
    EXPECT_NE(vbo->GetIndexBuffer(), drawn);
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4);
    const Pixels pixels = ReadBack();
    EXPECT_EQ(pixels[(1 * kSize + kSize - 2) * 4], 255) << "lower right";
    EXPECT_EQ(pixels[((kSize - 2) * kSize + 1) * 4], 0) << "upper left";

    EndFrames(2);
    const GLuint settled = vbo->GetIndexBuffer();
    vbo->UploadIndexData(kLowerRight, 6);
    EXPECT_EQ(vbo->GetIndexBuffer(), settled) << "two frames on, it is rewritten in place";
    m_Device->DeleteVBO(vbo);
}

TEST_P(GLES3Buffers, QuadsAndCustomIndicesDrawFromPooledIndexBuffers)
{
    const uint8_t teal[4] = {0, 128, 128, 255};
    GLES3VBO* vbo = MakeMesh(teal, kStreamModeWritePersist);
    static const uint16_t kQuad[4] = {0, 1, 2, 3};
    vbo->UploadIndexData(kQuad, 4);
    m_Device->GetFrameStats().ResetCounters();
    EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 4, kPrimitiveQuads, 0, 4); }),
              (std::vector<int>{0, 128, 128}));
    EXPECT_EQ(m_Device->GetFrameStats().drawCalls, 1);
    EXPECT_EQ(m_Device->GetFrameStats().triangles, 2);

    static const uint16_t kTriangles[6] = {0, 1, 2, 0, 2, 3};
    m_Device->GetFrameStats().ResetCounters();
    EXPECT_EQ(DrawnColor([&] { vbo->DrawCustomIndexed(MeshChannels(), kTriangles, 6, kPrimitiveTriangles, 0, 4, 4); }),
              (std::vector<int>{0, 128, 128}));
    EXPECT_EQ(m_Device->GetFrameStats().triangles, 2);
    EXPECT_EQ(m_Device->GetFrameStats().vertices, 4);
    m_Device->DeleteVBO(vbo);
}

TEST_P(GLES3Buffers, RestoredBuffersDrawTheSameContentFromTheCopies)
{
    const uint8_t violet[4] = {128, 0, 255, 255};
    GLES3VBO* vbo = MakeMesh(violet, kStreamModeDynamic);
    vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4);
    const GLuint before = vbo->GetStreamBuffer(0);
    // As after a lost context: the pool and the mesh forget every name.
    m_Device->ReloadResources();
    SetPassThroughState();
    const ColorRGBAf white(1, 1, 1, 1);
    const ColorRGBAf corners[4] = {white, white, white, white};
    DrawColoredQuad(corners);
    EXPECT_NE(vbo->GetStreamBuffer(0), before);
    EXPECT_EQ(vbo->GetCachedVertexArrayCount(), 0);
    EXPECT_EQ(DrawnColor([&] { vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4); }),
              (std::vector<int>{128, 0, 255}));
    m_Device->DeleteVBO(vbo);
}

// Position and colour: 16 bytes a vertex.
struct ES3ChunkVertex
{
    float position[3];
    uint8_t color[4];
};

TEST_P(GLES3Buffers, ChunksOfAKilobyteAndMoreGoIntoTheKeptBuffer)
{
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    auto& chunks = static_cast<DynamicGLES3VBO&>(dynamic);
    const uint32_t mask = 1u << kShaderChannelVertex | 1u << kShaderChannelColor;
    struct Case
    {
        uint32_t vertices;
        bool pooled;
    };
    // 60 vertices are 960 bytes; 61 are 976, a kilobyte in 64-byte steps.
    // The last chunk is written into the buffer the large one before it grew.
    const Case cases[] = {{60, false}, {61, true}, {600, true}, {61, true}};
    GLint previousBuffer = -1;
    for (const Case& c : cases)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(mask, c.vertices, c.vertices / 4 * 6, kDrawIndexedTriangles, &vertices, &indices));
        EXPECT_EQ(chunks.ChunkVerticesArePooled(), c.pooled) << c.vertices << " vertices";
        ASSERT_NE(vertices, nullptr);
        ASSERT_NE(indices, nullptr);
        // Quads over the viewport, the last one green, the others red.
        auto* out = static_cast<ES3ChunkVertex*>(vertices);
        auto* outIndices = static_cast<uint16_t*>(indices);
        static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const uint32_t quads = c.vertices / 4;
        for (uint32_t q = 0; q < quads; ++q)
        {
            for (int k = 0; k < 4; ++k)
            {
                ES3ChunkVertex& v = out[q * 4 + k];
                v = {{kCorners[k][0], kCorners[k][1], 0.0f},
                     {uint8_t(q + 1 == quads ? 0 : 255), uint8_t(q + 1 == quads ? 255 : 0), 0, 255}};
            }
            const uint16_t base = static_cast<uint16_t>(q * 4);
            const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                      base, uint16_t(base + 2), uint16_t(base + 3)};
            std::memcpy(outIndices + q * 6, quad, sizeof(quad));
        }
        dynamic.ReleaseChunk(quads * 4, quads * 6);
        m_Device->GetFrameStats().ResetCounters();
        EXPECT_EQ(DrawnColor([&] { dynamic.DrawChunk(MeshChannels()); }), (std::vector<int>{0, 255, 0}))
            << c.vertices << " vertices";
        EXPECT_EQ(m_Device->GetFrameStats().triangles, static_cast<int>(quads * 2));
        EXPECT_FALSE(chunks.ChunkVerticesArePooled()) << "drawing ends the chunk";
        GLint buffer = -1;
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        EXPECT_EQ(buffer != 0, c.pooled) << c.vertices << " vertices";
        if (c.vertices == 61 && previousBuffer > 0)
        {
            EXPECT_EQ(buffer, previousBuffer) << "a chunk that fits is written into the buffer kept";
        }
        previousBuffer = buffer;
    }
}

TEST_P(GLES3Buffers, ChunksInTheBuffersDrawFromAVertexArrayOfTheirLayout)
{
    // Chunks in CPU memory and of another layout between two of one layout
    // leave that layout's pointers alone: each finds them where it left them.
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    const uint32_t plain = 1u << kShaderChannelVertex | 1u << kShaderChannelColor;
    const uint32_t mapped = plain | 1u << kShaderChannelTexCoord0;
    struct Case
    {
        const char* what;
        uint32_t mask;
        uint32_t vertices;
        uint8_t color[4];
    };
    // 352 vertices take 528 indices, more than a kilobyte of each: both are
    // written into the buffers; 8 stay in CPU memory. 68 vertices fill more
    // than a kilobyte, their 102 indices less: the indices go into the buffer
    // with them, for the vertex array. The first chunk is the largest: the
    // buffers never grow.
    const Case cases[] = {
        {"in the buffers", plain, 600, {255, 0, 0, 255}},
        {"in CPU memory", plain, 8, {0, 255, 0, 255}},
        {"in the buffers with few indices", plain, 68, {255, 128, 0, 255}},
        {"the first layout again", plain, 352, {0, 0, 255, 255}},
        {"another layout", mapped, 352, {255, 255, 0, 255}},
        {"the first layout once more", plain, 352, {0, 255, 255, 255}},
        {"CPU memory again", plain, 8, {255, 0, 255, 255}},
    };
    const auto boundArray = [] {
        GLint name = -1;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &name);
        return name;
    };
    GLint firstLayoutArray = -1;
    GLint otherLayoutArray = -1;
    const void* cpuPointer = nullptr;
    for (const Case& c : cases)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(c.mask, c.vertices, c.vertices / 4 * 6, kDrawIndexedTriangles, &vertices, &indices));
        const size_t stride = c.mask == mapped ? 24 : 16;
        std::memset(vertices, 0, stride * c.vertices);
        static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (uint32_t v = 0; v < c.vertices; ++v)
        {
            uint8_t* vertex = static_cast<uint8_t*>(vertices) + stride * v;
            const float position[3] = {kCorners[v % 4][0], kCorners[v % 4][1], 0.0f};
            std::memcpy(vertex, position, sizeof(position));
            std::memcpy(vertex + 12, c.color, 4);
        }
        auto* outIndices = static_cast<uint16_t*>(indices);
        for (uint32_t q = 0; q < c.vertices / 4; ++q)
        {
            const uint16_t base = static_cast<uint16_t>(q * 4);
            const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                      base, uint16_t(base + 2), uint16_t(base + 3)};
            std::memcpy(outIndices + q * 6, quad, sizeof(quad));
        }
        dynamic.ReleaseChunk(c.vertices, c.vertices / 4 * 6);
        EXPECT_EQ(DrawnColor([&] { dynamic.DrawChunk(MeshChannels()); }),
                  (std::vector<int>{c.color[0], c.color[1], c.color[2]}))
            << c.what;
        const GLint array = boundArray();
        if (c.vertices == 8)
        {
            EXPECT_EQ(array, 0) << c.what << ": CPU memory is read through the default array";
            void* pointer = nullptr;
            glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
            if (cpuPointer != nullptr)
            {
                EXPECT_EQ(pointer, cpuPointer) << c.what << ": still pointed at";
            }
            cpuPointer = pointer;
        }
        else if (c.mask == plain)
        {
            EXPECT_NE(array, 0) << c.what;
            if (firstLayoutArray >= 0)
            {
                EXPECT_EQ(array, firstLayoutArray) << c.what;
            }
            firstLayoutArray = array;
        }
        else
            otherLayoutArray = array;
    }
    EXPECT_NE(otherLayoutArray, 0);
    EXPECT_NE(otherLayoutArray, firstLayoutArray) << "a layout of its own";
}

TEST_P(GLES3Buffers, AChunkInTheBufferGoesToGLAsOneUploadOfTheVerticesAndIndicesWritten)
{
    // The kept ring holds the chunk's vertices and then its indices, and is
    // its vertex array's index buffer; a chunk that writes fewer vertices
    // than it asked room for has its indices moved down behind them. Each
    // chunk lands after the one before, so its indices must count from the
    // ring's start: drawn from its own place, it shows its own colour.
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    auto& chunks = static_cast<DynamicGLES3VBO&>(dynamic);
    GLint firstBuffer = 0;
    const uint32_t mask = 1u << kShaderChannelVertex | 1u << kShaderChannelColor;
    struct Case
    {
        uint32_t asked;
        uint32_t written;
        uint8_t color[4];
    };
    const Case cases[] = {
        {600, 600, {255, 0, 0, 255}},
        {600, 100, {0, 255, 0, 255}},
        {400, 68, {0, 0, 255, 255}},
        {68, 68, {255, 255, 0, 255}},
    };
    for (const Case& c : cases)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(mask, c.asked, c.asked / 4 * 6, kDrawIndexedTriangles, &vertices, &indices));
        // Whatever the room beyond the chunk holds must not be drawn.
        std::memset(vertices, 0x7F, sizeof(ES3ChunkVertex) * c.asked);
        std::memset(indices, 0x7F, 2u * (c.asked / 4 * 6));
        auto* out = static_cast<ES3ChunkVertex*>(vertices);
        auto* outIndices = static_cast<uint16_t*>(indices);
        static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (uint32_t v = 0; v < c.written; ++v)
            out[v] = {{kCorners[v % 4][0], kCorners[v % 4][1], 0.0f}, {c.color[0], c.color[1], c.color[2], 255}};
        for (uint32_t q = 0; q < c.written / 4; ++q)
        {
            const uint16_t base = static_cast<uint16_t>(q * 4);
            const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                      base, uint16_t(base + 2), uint16_t(base + 3)};
            std::memcpy(outIndices + q * 6, quad, sizeof(quad));
        }
        const uint32_t indexCount = c.written / 4 * 6;
        dynamic.ReleaseChunk(c.written, indexCount);
        m_Device->GetFrameStats().ResetCounters();
        EXPECT_EQ(DrawnColor([&] { dynamic.DrawChunk(MeshChannels()); }),
                  (std::vector<int>{c.color[0], c.color[1], c.color[2]}))
            << c.written << " of " << c.asked;
        EXPECT_EQ(m_Device->GetFrameStats().triangles, static_cast<int>(c.written / 2)) << c.written;
        GLint vertexBuffer = 0;
        GLint indexBuffer = 0;
        GLint size = 0;
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &vertexBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indexBuffer);
        ASSERT_NE(vertexBuffer, 0) << c.written;
        EXPECT_EQ(indexBuffer, vertexBuffer) << c.written;
        glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(vertexBuffer));
        glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
        EXPECT_EQ(size, static_cast<GLint>(chunks.GetRingBytes())) << "storage made once, at the ring's size";
        if (firstBuffer == 0)
            firstBuffer = vertexBuffer;
        EXPECT_EQ(vertexBuffer, firstBuffer) << c.written << " of " << c.asked;
    }
}

TEST_P(GLES3Buffers, QuadChunksDrawTwoTrianglesPerFourVertices)
{
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    const uint32_t mask = 1u << kShaderChannelVertex | 1u << kShaderChannelColor;
    static const float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    // The second chunk in the ring lies after the first: its quads' indices
    // count from its own first vertex, not the first chunk's.
    const struct
    {
        uint32_t vertices;
        uint8_t blue;
    } cases[] = {{8, 255}, {400, 255}, {400, 128}};
    for (const auto& c : cases)
    {
        const uint32_t vertices = c.vertices;
        void* memory = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(mask, vertices, 0, kDrawQuads, &memory, nullptr));
        auto* out = static_cast<ES3ChunkVertex*>(memory);
        for (uint32_t i = 0; i < vertices; ++i)
            out[i] = {{kCorners[i % 4][0], kCorners[i % 4][1], 0.0f}, {0, 0, c.blue, 255}};
        dynamic.ReleaseChunk(vertices, 0);
        m_Device->GetFrameStats().ResetCounters();
        EXPECT_EQ(DrawnColor([&] { dynamic.DrawChunk(MeshChannels()); }), (std::vector<int>{0, 0, c.blue}))
            << vertices << " vertices";
        EXPECT_EQ(m_Device->GetFrameStats().triangles, static_cast<int>(vertices / 2));
        EXPECT_EQ(m_Device->GetFrameStats().vertices, static_cast<int>(vertices));
    }
}

TEST_P(GLES3Buffers, AQuadRingGrowsNoFurtherThanSixteenBitIndicesReach)
{
    // Three chunks a frame of 13,000 quads' vertices each: two frames never
    // both lie within what 16-bit indices reach, so the ring takes new
    // storage when it wraps whatever its size. Grown to twice a frame it was
    // 2 MB, of which only the reach (1 MB of these 16-byte vertices) is ever
    // used, and the driver clears all of it; each frame still draws its own.
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    auto& chunks = static_cast<DynamicGLES3VBO&>(dynamic);
    const uint32_t mask = 1u << kShaderChannelVertex | 1u << kShaderChannelColor;
    static const float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    constexpr uint32_t kVertices = 13000;
    const uint32_t reach = ChunkRing::kIndexedVertexReach * static_cast<uint32_t>(sizeof(ES3ChunkVertex));
    for (uint8_t frame = 0; frame < 4; ++frame)
    {
        m_Device->BeginFrame();
        for (uint8_t chunk = 0; chunk < 3; ++chunk)
        {
            void* memory = nullptr;
            ASSERT_TRUE(dynamic.GetChunk(mask, kVertices, 0, kDrawQuads, &memory, nullptr));
            auto* out = static_cast<ES3ChunkVertex*>(memory);
            const uint8_t blue = static_cast<uint8_t>(100 + 40 * frame + 10 * chunk);
            for (uint32_t i = 0; i < kVertices; ++i)
                out[i] = {{kCorners[i % 4][0], kCorners[i % 4][1], 0.0f}, {0, 0, blue, 255}};
            dynamic.ReleaseChunk(kVertices, 0);
            EXPECT_EQ(DrawnColor([&] { dynamic.DrawChunk(MeshChannels()); }), (std::vector<int>{0, 0, blue}))
                << "frame " << int(frame) << ", chunk " << int(chunk);
            EXPECT_LE(chunks.GetRingBytes(), reach) << "frame " << int(frame) << ", chunk " << int(chunk);
        }
        m_Device->EndFrame();
    }
}

TEST_P(GLES3Buffers, FixedFunctionMatricesLiveInUniformBuffersUploadedWhenTheyChange)
{
    auto& device = static_cast<GfxDeviceGLES30&>(*m_Device);
    const uint8_t white[4] = {255, 255, 255, 255};
    GLES3VBO* vbo = MakeMesh(white, kStreamModeWritePersist);
    vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4);
    ASSERT_GT(device.GetConstantBuffers().GetBufferCount(), 0) << "the generated programs declare blocks";
    const int uploads = device.GetConstantBuffers().GetUploadCount();
    vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(device.GetConstantBuffers().GetUploadCount(), uploads) << "unchanged matrices are not sent again";

    // Half the size: the quad covers the middle only.
    Matrix4x4f half;
    half.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    m_Device->SetWorldMatrix(half);
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
    vbo->DrawIndexed(MeshChannels(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_GT(device.GetConstantBuffers().GetUploadCount(), uploads);
    const Pixels pixels = ReadBack();
    EXPECT_EQ(pixels[(kSize / 2 * kSize + kSize / 2) * 4], 255) << "middle";
    EXPECT_EQ(pixels[(1 * kSize + 1) * 4], 0) << "corner";
    m_Device->DeleteVBO(vbo);
}

INSTANTIATE_TEST_SUITE_P(Level, GLES3Buffers, ::testing::Values(3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace

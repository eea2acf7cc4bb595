// The base device over the recording device: projection inversion, lights,
// static and dynamic batching with their limits, statistics, immediate
// shapes, texture names, plug-in events, skinning jobs and the error answers
// of what no device here supports.

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using GfxDeviceTests::RecordingDynamicVBO;
using GfxDeviceTests::RecordingGfxDevice;
using GfxDeviceTests::RecordingVBO;

namespace
{
// Drives the base graphics device through a recording subclass, then reads back what it left
// behind: built-in parameters, frame statistics, recorded draws, immediate vertices or log
// entries. Batching tests follow a begin, add meshes, end sequence and look at the recorded vertex
// buffer afterwards, because the draw and its statistics belong to the end call. Skinning tests
// run twice, with and without a job scheduler, and expect the same outcome. Callbacks, reload
// hooks and the texture name table are reached through global functions and outlive a single test,
// so a test that changes them puts them back before it ends.
class GfxDeviceBase : public ::testing::Test
{
protected:
    // googletest builds a new fixture object for each test, so the counters, matrices and buffer
    // list of one test cannot reach the next.
    RecordingGfxDevice m_Device;
};

TEST_F(GfxDeviceBase, AllAccessorsGiveTheCurrentDevice)
{
    // Constructing the fixture's device is the only step taken before this, so construction alone
    // has to install it. The assertion is fatal because the getters below need a current device.
    ASSERT_TRUE(IsGfxDeviceCreated());
    EXPECT_EQ(&GetGfxDevice(), &m_Device);
    EXPECT_EQ(&GetMainGfxDevice(), &m_Device);
    EXPECT_EQ(&GetRealGfxDevice(), &m_Device);
}

// The matrix holds 1 to 16, so each element names its own index: element 5 is 6, element 13 is 14.
// Inverting negates just those two in place, which makes repeated calls risky: a second negation
// would undo the first. The state therefore has to be remembered, and asking twice for the same
// state must change nothing.
TEST_F(GfxDeviceBase, InvertingTheProjectionFlipsItOnceAndBack)
{
    Matrix4x4f projection;
    for (int i = 0; i < 16; ++i)
        projection[i] = static_cast<float>(i + 1);
    m_Device.GetBuiltinParamValues().SetMatrixParam(kBuiltinMatrixProjection, projection);
    // Both references are taken before the inversion and read after it, so the test sees the
    // device's stored values change and not a copy made at this point.
    const Matrix4x4f& built = m_Device.GetBuiltinParamValues().GetMatrixParam(kBuiltinMatrixProjection);
    const Vector4f& params = m_Device.GetBuiltinParamValues().GetVectorParam(kBuiltinProjectionParams);

    m_Device.SetInvertProjectionMatrix(true);
    m_Device.SetInvertProjectionMatrix(true);
    EXPECT_EQ(built[5], -6.0f);
    EXPECT_EQ(built[13], -14.0f);
    EXPECT_EQ(built[1], 2.0f) << "only row 1 of columns 1 and 3";
    EXPECT_EQ(params.x, -1.0f);

    m_Device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(built[5], 6.0f);
    EXPECT_EQ(built[13], 14.0f);
    EXPECT_EQ(params.x, 1.0f);
}

TEST_F(GfxDeviceBase, BuiltinValuesStartZeroButTheLightPositions)
{
    const BuiltinShaderParamValues& values = m_Device.GetBuiltinParamValues();
    for (int i = 0; i < kBuiltinVectorCount; ++i)
    {
        // The eight light positions start as (1, 0, 0, 0), while the other built-in vectors start
        // as all zeros.
        const bool lightPosition = i >= kBuiltinLightPosition0 && i < kBuiltinLightPosition0 + 8;
        EXPECT_EQ(values.GetVectorParam(i), Vector4f(lightPosition ? 1.0f : 0.0f, 0, 0, 0)) << i;
    }
    const TexEnvData& white = values.GetTexEnvParam(0);
    EXPECT_FALSE(white.textureID.IsValid());
    EXPECT_EQ(white.GetDimension(), kTextureDimensionAny);
    EXPECT_TRUE(white.matrix.IsIdentity());
}

TEST_F(GfxDeviceBase, WorldMatrixTypeCarriesNormalizationAndBackface)
{
    Matrix4x4f world = Matrix4x4f::identity;
    world.SetPosition(Vector3f(1, 2, 3));
    // The type packs two things: the low two bits are the normalization mode and bit 4 marks a
    // backface transform. 2 | 4 gives mode 2 with backface set; 3 gives mode 3 with it cleared, so
    // the flag must not stick from the previous call.
    m_Device.SetWorldMatrixAndType(world, 2 | 4);
    EXPECT_EQ(m_Device.GetWorldMatrix()[12], 1.0f);
    EXPECT_EQ(m_Device.normalizationMode, 2);
    EXPECT_TRUE(m_Device.backface);
    m_Device.SetWorldMatrixAndType(world, 3);
    EXPECT_EQ(m_Device.normalizationMode, 3);
    EXPECT_FALSE(m_Device.backface);

    // The inverse scale lands in w of the instance vector; the other three components stay zero.
    m_Device.SetInverseScale(0.25f);
    EXPECT_EQ(m_Device.GetBuiltinParamValues().GetInstanceVectorParam(), Vector4f(0, 0, 0, 0.25f));
}

TEST_F(GfxDeviceBase, VertexLightsGoIntoViewSpace)
{
    // A view that moves everything by (0, 0, -10).
    Matrix4x4f view = Matrix4x4f::identity;
    view.SetPosition(Vector3f(0, 0, -10));
    m_Device.SetViewMatrix(view);
    const BuiltinShaderParamValues& values = m_Device.GetBuiltinParamValues();

    GfxVertexLight directional;
    directional.type = kLightDirectional;
    directional.position = Vector4f(0, 1, 0, 7);
    directional.color = ColorRGBAf(0.5f, 0.25f, 1, 1);
    directional.range = 3;
    directional.quadAtten = 0.5f;
    m_Device.SetLight(1, directional);
    EXPECT_EQ(values.GetVectorParam(kBuiltinLightColor0 + 1), Vector4f(0.5f, 0.25f, 1, 1));
    // A directional light is stored as the negated direction with w = 0. The view's translation by
    // -10 leaves it alone, and the 7 passed in w is dropped.
    EXPECT_EQ(values.GetVectorParam(kBuiltinLightPosition0 + 1), Vector4f(0, -1, 0, 0));
    EXPECT_EQ(values.GetVectorParam(kBuiltinSpotDirection0 + 1), Vector4f(0, 0, 1, 0));
    // For a light that is not a spot, x = -1 and y = 1 stand in for the cone terms. z is the
    // quadratic attenuation as given, and w is the range squared, 3 * 3 = 9.
    EXPECT_EQ(values.GetVectorParam(kBuiltinLightAtten0 + 1), Vector4f(-1, 1, 0.5f, 9));

    GfxVertexLight spot;
    spot.type = kLightSpot;
    spot.position = Vector4f(1, 2, 3, 0);
    spot.spotDirection = Vector4f(0, 0, 1, 0);
    spot.spotAngle = 90.0f;
    spot.range = 2;
    m_Device.SetLight(2, spot);
    // A spot light is a point in space, so the view moves it: z goes from 3 to 3 - 10 = -7, and w
    // becomes 1. Its direction is negated like the directional one, but is kept in a vector of its
    // own.
    EXPECT_EQ(values.GetVectorParam(kBuiltinLightPosition0 + 2), Vector4f(1, 2, -7, 1));
    EXPECT_EQ(values.GetVectorParam(kBuiltinSpotDirection0 + 2), Vector4f(0, 0, -1, 0));
    const Vector4f atten = values.GetVectorParam(kBuiltinLightAtten0 + 2);
    const float cosHalf = std::cos(3.14159265f / 4.0f);
    const float cosQuarter = std::cos(3.14159265f / 8.0f);
    EXPECT_NEAR(atten.x, cosHalf, 1e-6f);
    // The angle is the full cone, so 90 degrees is compared by its half, 45, and its quarter,
    // 22.5. That gives 1 / (0.9239 - 0.7071), about 4.61, the factor that scales the falloff
    // between the two cosines.
    EXPECT_NEAR(atten.y, 1.0f / (cosQuarter - cosHalf), 1e-4f);
    EXPECT_EQ(atten.w, 4.0f);

    // So narrow that both cosines round to 1: the factor falls back to 1.
    spot.spotAngle = 1e-6f;
    m_Device.SetLight(3, spot);
    // Without the fallback the factor would be 1 / (1 - 1), and an infinity would go to the
    // shaders.
    EXPECT_EQ(values.GetVectorParam(kBuiltinLightAtten0 + 3).y, 1.0f);
}

TEST_F(GfxDeviceBase, ScreenBytesFollowTheKeptParameters)
{
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    // 320 * 480 is 153600 pixels, and three buffers of 4 bytes make 12 bytes a pixel: 1843200.
    stats.SetScreenParams(320, 480, 4, 4, 4, 0);
    EXPECT_EQ(stats.screenBytes, 1843200);
    // A -1 keeps the value set before, so only the sample count changes here. Four samples apply
    // to 8 of the 12 bytes, and the other 4 are counted once: 4 + 4 * 8 = 36 bytes a pixel.
    stats.SetScreenParams(320, 480, -1, -1, -1, 4);
    EXPECT_EQ(stats.screenBytes, 320 * 480 * (4 + 4 * 8));
    EXPECT_EQ(stats.backBytesPerPixel, 4);
}

// A frame reset clears what is counted per frame, but keeps what describes lasting state, such as
// the screen size and the render texture memory. The save has to come before the reset, as the
// restore brings back the counters as they were at the save.
TEST_F(GfxDeviceBase, ResetKeepsTheScreenAndSaveRestoresTheCounters)
{
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    stats.SetScreenParams(100, 50, 2, 2, 2, 0);
    stats.AddDrawCall(10, 30);
    stats.renderTextureBytes = 1234;
    m_Device.SaveStats();
    m_Device.ResetFrameStats();
    EXPECT_EQ(stats.drawCalls, 0);
    EXPECT_EQ(stats.triangles, 0);
    EXPECT_EQ(stats.screenWidth, 100);
    EXPECT_EQ(stats.renderTextureBytes, 1234);
    m_Device.RestoreStats();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.vertices, 30);
}

TEST_F(GfxDeviceBase, CountersStayAtTheEndsOfTheirRange)
{
    GfxDeviceStats& stats = m_Device.GetFrameStats();
    // About 4.6e18, which still fits in 64 bits but is far beyond an int. The counters must clamp
    // to their own range; plain narrowing would wrap to an unrelated number.
    const int64_t huge = int64_t(2147483647) * 2147483647;
    stats.AddDrawCall(huge, 2147483647);
    stats.AddDrawCall(1, 1);
    EXPECT_EQ(stats.triangles, 2147483647);
    EXPECT_EQ(stats.vertices, 2147483647);
    EXPECT_EQ(stats.drawCalls, 2);
    stats.AddBatch(-huge, 5, 2147483647, 0);
    // One more step past each end: the triangle count is already at the lowest int and the draw
    // call count at the highest, and both must stay there.
    stats.AddBatch(-1, 0, 1, 0);
    // Written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(stats.batchedTriangles, -2147483647 - 1);
    EXPECT_EQ(stats.batchedDrawCalls, 2147483647);
    EXPECT_EQ(stats.batchedVertices, 5);
}

TEST_F(GfxDeviceBase, RenderTimingAddsUp)
{
    m_Device.BeginRenderTiming();
    EXPECT_TRUE(m_Device.GetFrameStats().renderTimingActive);
    m_Device.EndRenderTiming();
    EXPECT_FALSE(m_Device.GetFrameStats().renderTimingActive);
    // Zero is allowed, since begin and end follow each other at once and the clock may not have
    // moved.
    EXPECT_GE(m_Device.GetFrameStats().renderTime, 0.0f);
}

// Shaders ask for their pass states at every build: a device that made one
// per call held more with each shader built, and a fuzz target built
// thousands.
TEST_F(GfxDeviceBase, StatesAreOnePerDistinctDescriptor)
{
    GfxBlendStateDesc blend;
    GfxBlendStateDesc otherBlend;
    otherBlend.dstColor = 10;
    // The pointers themselves are compared: two descriptors with the same contents must give the
    // very same state object.
    EXPECT_EQ(m_Device.CreateBlendState(blend), m_Device.CreateBlendState(blend));
    EXPECT_NE(m_Device.CreateBlendState(blend), m_Device.CreateBlendState(otherBlend));
    // Looking up the second descriptor again must return the object built from it, not the most
    // recent or the first one.
    EXPECT_EQ(m_Device.CreateBlendState(otherBlend)->sourceState.dstColor, 10u);

    GfxDepthStateDesc depth;
    GfxDepthStateDesc otherDepth;
    otherDepth.depthWrite = 0;
    EXPECT_EQ(m_Device.CreateDepthState(depth), m_Device.CreateDepthState(depth));
    EXPECT_NE(m_Device.CreateDepthState(depth), m_Device.CreateDepthState(otherDepth));

    GfxStencilStateDesc stencil;
    GfxStencilStateDesc otherStencil;
    otherStencil.readMask = 0x0F;
    EXPECT_EQ(m_Device.CreateStencilState(stencil), m_Device.CreateStencilState(stencil));
    EXPECT_NE(m_Device.CreateStencilState(stencil), m_Device.CreateStencilState(otherStencil));

    GfxRasterStateDesc raster;
    GfxRasterStateDesc otherRaster;
    otherRaster.cullMode = 0;
    EXPECT_EQ(m_Device.CreateRasterState(raster), m_Device.CreateRasterState(raster));
    EXPECT_NE(m_Device.CreateRasterState(raster), m_Device.CreateRasterState(otherRaster));
}

class StaticBatching : public GfxDeviceBase
{
protected:
    ChannelAssigns m_Channels;
    RecordingVBO m_VBO;
};

// Joining strips needs extra indices that make triangles of no area. The first strip has 5
// indices, so its last one is repeated to make the count even and keep the winding of what
// follows. The join then repeats the last index and the next strip's first: 0 1 2 3 4, 4, then 4
// 10, then 10 11 12 13.
TEST_F(StaticBatching, StripsAreJoinedAndOddOnesClosed)
{
    const uint16_t first[5] = {0, 1, 2, 3, 4};
    const uint16_t second[4] = {10, 11, 12, 13};
    ASSERT_TRUE(m_Device.BeginStaticBatching(m_Channels, kPrimitiveTriangleStrip));
    // The return value is the number of meshes in the batch so far.
    EXPECT_EQ(m_Device.StaticBatchMesh(0, 5, first, 0, 5), 1);
    EXPECT_EQ(m_Device.StaticBatchMesh(10, 4, second, 0, 4), 2);
    m_Device.EndStaticBatching(m_VBO, Matrix4x4f::identity, 0);

    ASSERT_EQ(m_VBO.draws.size(), 1u);
    const RecordingVBO::Draw& draw = m_VBO.draws[0];
    EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 4, 4, 10, 10, 11, 12, 13}));
    EXPECT_EQ(draw.firstVertex, 0u);
    // The range end is one past the highest vertex used, 10 + 4. The vertex count adds up what the
    // meshes brought, 5 + 4 = 9, so the gap from 5 to 9 is not counted.
    EXPECT_EQ(draw.vertexRangeEnd, 14u);
    EXPECT_EQ(draw.vertexCount, 9u);
    const GfxDeviceStats& stats = m_Device.GetFrameStats();
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedDrawCalls, 2);
    // The joined strip of 12 indices counts as 12 - 2 triangles, the ones of no area included.
    EXPECT_EQ(stats.batchedTriangles, 10);
    EXPECT_EQ(stats.batchedVertices, 9);
}

TEST_F(StaticBatching, IndicesAreReadFromTheirByteOffset)
{
    const uint16_t indices[6] = {9, 9, 5, 6, 7, 9};
    m_Device.BeginStaticBatching(m_Channels, kPrimitiveTriangles);
    // The fourth argument is in bytes, not indices: 4 bytes skip two 16-bit entries, so reading
    // starts at the 5.
    m_Device.StaticBatchMesh(5, 3, indices, 4, 3);
    m_Device.EndStaticBatching(m_VBO, Matrix4x4f::identity, 0);
    ASSERT_EQ(m_VBO.draws.size(), 1u);
    EXPECT_EQ(m_VBO.draws[0].indices, (std::vector<uint16_t>{5, 6, 7}));
    EXPECT_EQ(m_VBO.draws[0].firstVertex, 5u);
}

TEST_F(StaticBatching, BatchedPrimitivesByTopology)
{
    const struct
    {
        int topology;
        uint32_t indices;
        // The expected count is of primitives, not always triangles: a strip of 10 line points has
        // 9 lines, 8 quad indices are 2 quads or 4 triangles, and 10 points count as 10. A
        // topology the device does not know counts as 0.
        int triangles;
    } cases[] = {{kPrimitiveLineStrip, 10, 9}, {kPrimitiveLines, 10, 5},  {kPrimitiveQuads, 8, 4},
                 {kPrimitivePoints, 10, 10},   {kPrimitiveTriangles, 9, 3}, {17, 10, 0}};
    std::vector<uint16_t> indices(16);
    std::iota(indices.begin(), indices.end(), 0);
    for (const auto& c : cases)
    {
        // The counters add up over batches, so without this each case would include the ones
        // before it.
        m_Device.ResetFrameStats();
        m_Device.BeginStaticBatching(m_Channels, c.topology);
        m_Device.StaticBatchMesh(0, 16, indices.data(), 0, c.indices);
        m_Device.EndStaticBatching(m_VBO, Matrix4x4f::identity, 0);
        EXPECT_EQ(m_Device.GetFrameStats().batchedTriangles, c.triangles) << "topology " << c.topology;
    }
}

TEST_F(StaticBatching, AMeshBeyondTheIndexBufferIsRefusedWhole)
{
    testsupport::LogCapture log;
    const uint32_t capacity = GfxDevice::kStaticBatchIndexCapacity;
    std::vector<uint16_t> indices(capacity);
    std::iota(indices.begin(), indices.end(), 0);
    m_Device.BeginStaticBatching(m_Channels, kPrimitiveTriangles);
    // Leaves room for exactly 3 indices, so the mesh of 6 that follows is too large and the later
    // one of 3 fills the buffer to the last entry.
    EXPECT_EQ(m_Device.StaticBatchMesh(0, 3, indices.data(), 0, capacity - 3), 1);
    EXPECT_EQ(m_Device.StaticBatchMesh(0, 3, indices.data(), 0, 6), -1);
    EXPECT_TRUE(log.Contains("Static batch is full"));
    EXPECT_EQ(m_Device.StaticBatchMesh(7, 3, indices.data(), 0, 3), 2) << "what still fits goes in";
    m_Device.EndStaticBatching(m_VBO, Matrix4x4f::identity, 0);
    ASSERT_EQ(m_VBO.draws.size(), 1u);
    EXPECT_EQ(m_VBO.draws[0].indices.size(), capacity);
    // Two accepted meshes of 3 vertices each. A refusal must come before anything is added, or the
    // vertex count and range would cover a mesh that is not drawn.
    EXPECT_EQ(m_VBO.draws[0].vertexCount, 6u) << "the refused mesh added no vertices";
}

TEST_F(StaticBatching, StripJoinsCountAgainstTheLimit)
{
    testsupport::LogCapture log;
    const uint32_t capacity = GfxDevice::kStaticBatchIndexCapacity;
    std::vector<uint16_t> indices(capacity, 1);
    m_Device.BeginStaticBatching(m_Channels, kPrimitiveTriangleStrip);
    ASSERT_EQ(m_Device.StaticBatchMesh(0, 3, indices.data(), 0, capacity - 6), 1);
    // Four more indices and two for the join would fit exactly; five and an
    // odd closing index would not.
    EXPECT_EQ(m_Device.StaticBatchMesh(0, 3, indices.data(), 0, 5), -1);
    // Works only if the refused strip left no join or closing index behind: 4 indices and 2 for
    // the join take all of the 6 places left.
    EXPECT_EQ(m_Device.StaticBatchMesh(0, 3, indices.data(), 0, 4), 2);
}

class DynamicBatching : public GfxDeviceBase
{
protected:
    ChannelAssigns m_Channels;
    // The device's own dynamic buffer, which the batch writes into; the tests read it back from
    // here.
    RecordingDynamicVBO& Chunk() { return m_Device.dynamicVBO; }
};

/// A mesh of positions and colours, count vertices, position i = (i, 2i, 3i).
struct TestMesh
{
    // Each vertex is 16 bytes: three floats of position, then four colour bytes at offset 12. The
    // descriptor points into this object's own byte array, so a copy of the mesh would still refer
    // to the original's bytes; the mesh has to outlive every use of its data.
    explicit TestMesh(int count) : bytes(static_cast<size_t>(count) * 16)
    {
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
        data.streams[0] = {(1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 0, 16};
        for (int i = 0; i < count; ++i)
        {
            const float position[3] = {float(i), float(2 * i), float(3 * i)};
            std::memcpy(bytes.data() + i * 16, position, sizeof(position));
            // The first colour byte is the vertex number, which lets a test tell which vertex was
            // copied. It repeats after 256 vertices.
            const uint8_t color[4] = {uint8_t(i), 1, 2, 3};
            std::memcpy(bytes.data() + i * 16 + 12, color, sizeof(color));
        }
        data.buffer = bytes.data();
        data.bufferSize = bytes.size();
        data.vertexCount = count;
    }
    std::vector<uint8_t> bytes;
    VertexBufferData data;
};

TEST_F(DynamicBatching, QuadsBecomeTrianglesAfterTheVerticesWritten)
{
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    ASSERT_TRUE(m_Device.BeginDynamicBatching(m_Channels, mask, 8, 8, kPrimitiveQuads));
    // The 8 quad indices asked for are 2 quads, and each becomes two triangles: 2 * 6 = 12 indices
    // to reserve.
    EXPECT_EQ(Chunk().chunkMaxIndices, 12u);
    EXPECT_EQ(Chunk().chunkKind, 6) << "quads go as indexed triangles";

    TestMesh mesh(4);
    const uint16_t quad[4] = {0, 1, 2, 3};
    Matrix4x4f move = Matrix4x4f::identity;
    move.SetPosition(Vector3f(100, 0, 0));
    // Each quad a b c d is written as a b c and a c d. The second mesh starts after the 4 vertices
    // already in the chunk, so its indices are raised by 4.
    EXPECT_EQ(m_Device.DynamicBatchMesh(Matrix4x4f::identity, mesh.data, 0, 4, quad, 0, 4), 1);
    EXPECT_EQ(m_Device.DynamicBatchMesh(move, mesh.data, 0, 4, quad, 0, 4), 2);
    m_Device.EndDynamicBatching(0);

    EXPECT_EQ(std::vector<uint16_t>(Chunk().indices.begin(), Chunk().indices.begin() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(Chunk().releasedVertices, 8u);
    EXPECT_EQ(Chunk().releasedIndices, 12u);
    EXPECT_EQ(Chunk().drawCount, 1);
    // Vertex 6 is the second mesh's vertex 2, moved: (102, 4, 6) and its colour.
    float position[3];
    std::memcpy(position, Chunk().vertices.data() + 6 * 16, sizeof(position));
    EXPECT_EQ(position[0], 102.0f);
    EXPECT_EQ(position[2], 6.0f);
    EXPECT_EQ(Chunk().vertices[6 * 16 + 12], 2);
    // The vertices were already transformed by each mesh's matrix while being copied, so the draw
    // has to use an identity world matrix or they would move twice.
    EXPECT_TRUE(m_Device.GetWorldMatrix().IsIdentity());
    EXPECT_EQ(m_Device.GetFrameStats().batchedTriangles, 4);
    EXPECT_EQ(m_Device.GetFrameStats().batchedDrawCalls, 2);
}

// After a failed begin, callers may still run the rest of the sequence: adding a mesh answers -1,
// and ending neither draws nor counts a batch.
TEST_F(DynamicBatching, ARefusedChunkLeavesTheBatchInactive)
{
    Chunk().refuseChunks = true;
    EXPECT_FALSE(m_Device.BeginDynamicBatching(m_Channels, 1, 4, 6, kPrimitiveTriangles));
    TestMesh mesh(3);
    const uint16_t triangle[3] = {0, 1, 2};
    EXPECT_EQ(m_Device.DynamicBatchMesh(Matrix4x4f::identity, mesh.data, 0, 3, triangle, 0, 3), -1);
    m_Device.EndDynamicBatching(0);
    EXPECT_EQ(Chunk().drawCount, 0);
    EXPECT_EQ(m_Device.GetFrameStats().batches, 0);
}

TEST_F(DynamicBatching, AMeshBeyondTheChunkIsRefused)
{
    testsupport::LogCapture log;
    ASSERT_TRUE(m_Device.BeginDynamicBatching(m_Channels, 1, 4, 6, kPrimitiveTriangles));
    TestMesh mesh(3);
    const uint16_t triangle[3] = {0, 1, 2};
    EXPECT_EQ(m_Device.DynamicBatchMesh(Matrix4x4f::identity, mesh.data, 0, 3, triangle, 0, 3), 1);
    // The chunk holds 4 vertices and 6 indices. The indices would fit, 3 + 3, but the vertices
    // would not, 3 + 3 against 4, so either limit alone is enough to refuse.
    EXPECT_EQ(m_Device.DynamicBatchMesh(Matrix4x4f::identity, mesh.data, 0, 3, triangle, 0, 3), -1);
    EXPECT_TRUE(log.Contains("Dynamic batch is full"));
    m_Device.EndDynamicBatching(0);
    // Only the part written is handed back, not the 4 vertices reserved.
    EXPECT_EQ(Chunk().releasedVertices, 3u);
}

TEST_F(DynamicBatching, SpritesAreTintedAndTheirIndicesOffset)
{
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    // 12 bytes of position, 4 of colour and 8 of texture coordinates.
    EXPECT_EQ(DynamicVBO::GetChunkStride(mask), 24);
    ASSERT_TRUE(m_Device.BeginDynamicBatching(m_Channels, mask, 8, 12, kPrimitiveTriangles));
    const SpriteVertex vertices[4] = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}}, {{0, 1, 0}, {0, 1}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    const ColorRGBA32 tint(10, 20, 30, 40);
    // Sprites carry no colour of their own, so the tint is written into every vertex. Two sprites
    // of 4 vertices and 6 indices fill the chunk exactly.
    m_Device.DynamicBatchSprite(Matrix4x4f::identity, vertices, 4, indices, 6, tint);
    m_Device.DynamicBatchSprite(Matrix4x4f::identity, vertices, 4, indices, 6, tint);
    m_Device.EndDynamicBatching(0);
    EXPECT_EQ(Chunk().indices[6], 4);
    EXPECT_EQ(Chunk().indices[11], 7);
    // Vertex 5 is the second sprite's vertex 1, so its texture coordinates must be (1, 0).
    const uint8_t* fifth = Chunk().vertices.data() + 5 * 24;
    EXPECT_EQ(fifth[12], 10);
    EXPECT_EQ(fifth[15], 40);
    float uv[2];
    std::memcpy(uv, fifth + 16, sizeof(uv));
    EXPECT_EQ(uv[0], 1.0f);
    EXPECT_EQ(uv[1], 0.0f);
}

TEST_F(GfxDeviceBase, ShapeZeroIsACubeOfQuads)
{
    // The fourth argument is half the edge length: the first corner is the centre (1, 2, 3) plus
    // 0.5 on each axis. Six faces of four corners make 24 vertices.
    m_Device.ImmediateShape(1, 2, 3, 0.5f, 0);
    EXPECT_EQ(m_Device.immediateMode, 2);
    ASSERT_EQ(m_Device.immediateVertices.size(), 24u);
    EXPECT_EQ(m_Device.immediateVertices[0], Vector3f(1.5f, 1.5f, 2.5f));
    EXPECT_EQ(m_Device.CountCalls("ImmediateEnd"), 1);
    // Each face's corners carry its outward axis, so lit cubes are lit.
    const Vector3f centre(1, 2, 3);
    for (size_t i = 0; i < 24; ++i)
    {
        const Vector3f normal = m_Device.immediateNormals[i];
        EXPECT_EQ(Magnitude(normal), 1.0f) << "vertex " << i;
        EXPECT_EQ(Dot(m_Device.immediateVertices[i] - centre, normal), 0.5f) << "vertex " << i;
        // i / 4 * 4 rounds down to the first vertex of the face: vertex 7 is compared with vertex
        // 4.
        EXPECT_EQ(normal, m_Device.immediateNormals[i / 4 * 4]) << "one normal per face";
    }
}

TEST_F(GfxDeviceBase, ShapeOneIsADodecahedronFacingOutwards)
{
    m_Device.ImmediateShape(0, 0, 0, 1, 1);
    EXPECT_EQ(m_Device.immediateMode, 0);
    const std::vector<Vector3f>& v = m_Device.immediateVertices;
    // 12 faces, each a pentagon cut into 3 triangles of 3 corners.
    ASSERT_EQ(v.size(), 108u);
    for (size_t t = 0; t < v.size(); t += 3)
    {
        // Counter-clockwise seen from outside: the normal points away from the centre.
        const Vector3f normal = Cross(v[t + 1] - v[t], v[t + 2] - v[t]);
        // The shape is centred on the origin, so a corner's position is also its direction from
        // the centre.
        EXPECT_GT(Dot(normal, v[t]), 0.0f) << "triangle " << t / 3;
        for (int corner = 0; corner < 3; ++corner)
        {
            // The size is the radius of the sphere the faces touch, not the distance to the
            // corners. Corners lie further out by a regular dodecahedron's ratio of outer to inner
            // radius, about 1.2584.
            EXPECT_NEAR(Magnitude(v[t + corner]), 1.258408f, 0.002f);
            // The face's unit normal, at the sphere's radius from the centre along the face's plane.
            const Vector3f faceNormal = m_Device.immediateNormals[t + corner];
            EXPECT_NEAR(Magnitude(faceNormal), 1.0f, 1e-5f);
            EXPECT_NEAR(Dot(faceNormal, Normalize(normal)), 1.0f, 2e-3f) << "triangle " << t / 3;
            EXPECT_NEAR(Dot(faceNormal, v[t + corner]), 1.0f, 5e-3f) << "triangle " << t / 3;
        }
    }
}

// The log callback captures nothing, so it reaches its count through this function.
int& InternalErrorReports()
{
    static int count = 0;
    return count;
}

TEST_F(GfxDeviceBase, AnUnknownShapeIsAnInternalErrorAndDrawsNothing)
{
    // The count lasts for the whole process, so it is cleared here in case the test is run again.
    InternalErrorReports() = 0;
    testsupport::LogCapture log;
    SetLogEntryCallback([](const char* text, int, const char*, int, int mode, int, int) {
        if (mode == kLogModeInternalError && std::string(text) == "Unknown ImmediateShape")
            ++InternalErrorReports();
    });
    m_Device.ImmediateShape(0, 0, 0, 1, 2);
    // Removed before the checks, so that entries logged later do not reach this callback.
    SetLogEntryCallback(nullptr);
    EXPECT_EQ(InternalErrorReports(), 1);
    EXPECT_TRUE(m_Device.immediateVertices.empty());
    EXPECT_EQ(m_Device.CountCalls("ImmediateBegin"), 0);
}

TEST_F(GfxDeviceBase, RecordingAndMainThreadShadersAreRefused)
{
    testsupport::LogCapture log;
    const int colors[4] = {1, 2, 3, 4};
    m_Device.RecordSetBlendState(nullptr, 0, nullptr);
    m_Device.RecordSetMaterial(colors, 5, nullptr);
    m_Device.RecordSetColor(1, nullptr);
    m_Device.RecordEnableFog(1, colors, nullptr);
    // The empty braces make every stage's program null.
    GpuProgram* const programs[kShaderStageCount] = {};
    m_Device.SetShadersMainThread(programs, nullptr);
    int recording = 0;
    for (const testsupport::LoggedEntry& entry : log.Entries())
        recording += entry.message.find("GfxDevice does not support recording") != std::string::npos;
    EXPECT_EQ(recording, 4);
    EXPECT_TRUE(log.Contains("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"));
}

TEST_F(GfxDeviceBase, NativeTextureNamesAreRegisteredAndReplaced)
{
    const TextureID id = m_Device.AllocTextureID();
    EXPECT_EQ(m_Device.GetNativeTextureID(id), 0);
    m_Device.RegisterNativeTexture(id, 42);
    EXPECT_EQ(m_Device.GetNativeTextureID(id), 42);
    m_Device.RegisterNativeTexture(id, 43);
    EXPECT_EQ(m_Device.GetNativeTextureID(id), 43);
    // A second registration replaces the name under the same id. The count is of the whole table,
    // which is shared, so this holds only while other tests erase what they register, as the next
    // line does.
    EXPECT_EQ(GetTextureNameTable().GetCount(), 1u);
    GetTextureNameTable().Erase(id);
}

// Holds the events in a static because the callbacks are lambdas without captures.
std::vector<int>& PluginEvents()
{
    static std::vector<int> events;
    return events;
}

TEST_F(GfxDeviceBase, PluginEventsReachEveryCallbackBetweenInvalidations)
{
    PluginEvents().clear();
    RegisterPluginRenderEventCallback([](int id) { PluginEvents().push_back(id); });
    RegisterPluginRenderEventCallback([](int id) { PluginEvents().push_back(id + 100); });
    m_Device.IssuePluginEvent(7);
    // Registered callbacks would otherwise also run for events issued by later tests.
    ClearPluginRenderEventCallbacks();
    EXPECT_EQ(PluginEvents(), (std::vector<int>{7, 107}));
    EXPECT_EQ(m_Device.invalidations, 4) << "before and after each callback";
}

TEST_F(GfxDeviceBase, VBOsAreListedInCreationOrderUntilDeleted)
{
    VBO* a = m_Device.CreateVBO();
    VBO* b = m_Device.CreateVBO();
    VBO* c = m_Device.CreateVBO();
    EXPECT_EQ(m_Device.GetVBOList().GetFirst(), a);
    EXPECT_EQ(a->GetNextInList(), b);
    // Taking out the middle buffer must link its neighbours, and deleting the first one below must
    // move the head of the list.
    m_Device.DeleteVBO(b);
    EXPECT_EQ(a->GetNextInList(), c);
    EXPECT_EQ(m_Device.GetVBOList().GetCount(), 2);
    m_Device.DeleteVBO(a);
    EXPECT_EQ(m_Device.GetVBOList().GetFirst(), c);
}

std::vector<std::string>& Reloads()
{
    static std::vector<std::string> steps;
    return steps;
}

TEST_F(GfxDeviceBase, ReloadingRedoesTexturesShadersAndTargetsThenEveryBuffer)
{
    Reloads().clear();
    GfxDeviceResourceReloaders& reloaders = GetGfxDeviceResourceReloaders();
    // A copy of the global hooks, put back at the end; without it later reloads would go on
    // calling the lambdas below.
    const GfxDeviceResourceReloaders saved = reloaders;
    reloaders.reloadTextures = [](bool unload, bool upload) {
        Reloads().push_back(std::string("textures") + (unload ? " unload" : "") + (upload ? " upload" : ""));
    };
    reloaders.recreateShaderPrograms = [] { Reloads().push_back("shaders"); };
    reloaders.releaseRenderTextures = [] { Reloads().push_back("render textures"); };
    auto* first = static_cast<RecordingVBO*>(m_Device.CreateVBO());
    auto* second = static_cast<RecordingVBO*>(m_Device.CreateVBO());

    m_Device.ReloadResources();
    EXPECT_EQ(Reloads(), (std::vector<std::string>{"textures unload upload", "shaders", "render textures"}));
    // Buffers are not reached through the hooks: the device goes over its own list for them, and
    // recreates the dynamic one as well.
    EXPECT_EQ(first->restores + second->restores, 2);
    EXPECT_EQ(m_Device.dynamicVBO.recreations, 1);
    m_Device.ForgetAllVBOBuffers();
    EXPECT_EQ(first->forgets + second->forgets, 2);

    Reloads().clear();
    // With only the shader flag set, the texture and render texture hooks must stay silent.
    m_Device.ReloadEngineResources(kGfxReloadShaders);
    EXPECT_EQ(Reloads(), (std::vector<std::string>{"shaders"}));
    reloaders = saved;
}

TEST_F(GfxDeviceBase, MaterialPropertiesAreCopied)
{
    const MaterialPropertyRecord records[2] = {{3, 1, 4, 0, 1, 0}, {4, 1, 1, 0, 1, 4}};
    std::vector<float> floats = {1, 2, 3, 4, 9};
    m_Device.SetMaterialProperties({records, 2, floats.data(), 5});
    // Overwrites the caller's array in place. Had the device kept only the pointer, the check for
    // 9 below would read 0.
    floats.assign(5, 0.0f);
    ASSERT_EQ(m_Device.GetMaterialPropertyRecords().size(), 2u);
    EXPECT_EQ(m_Device.GetMaterialPropertyRecords()[1].nameID, 4);
    EXPECT_EQ(m_Device.GetMaterialPropertyRecords()[1].offset, 4);
    ASSERT_EQ(m_Device.GetMaterialPropertyFloats().size(), 5u) << "copied, not borrowed";
    EXPECT_EQ(m_Device.GetMaterialPropertyFloats()[4], 9.0f);
    m_Device.ClearQueuedMaterialProperties();
    EXPECT_TRUE(m_Device.GetMaterialPropertyRecords().empty());
    m_Device.SetMaterialProperties({nullptr, 3, nullptr, 2});
    EXPECT_TRUE(m_Device.GetMaterialPropertyFloats().empty()) << "null arrays hold nothing whatever their counts";
}

/// A skin request that writes its vertex count's worth of 0xAB into the destination.
struct SkinRecord
{
    int deformed = 0;
    int released = 0;
};

// Fills 16 bytes for each vertex, so the destination must have the stride of TestMesh. The count
// is raised atomically because several workers may deform at once for the same record.
void Deform(SkinMeshInfo& info)
{
    auto* record = static_cast<SkinRecord*>(info.request);
    std::memset(info.outVertices, 0xAB, static_cast<size_t>(info.vertexCount) * 16);
    __atomic_add_fetch(&record->deformed, 1, __ATOMIC_SEQ_CST);
}

// A plain increment, unlike the one in Deform, so the count is right only as long as releases do
// not overlap.
void Release(SkinMeshInfo& info)
{
    ++static_cast<SkinRecord*>(info.request)->released;
}

// The parameter says whether a job scheduler exists during the test. It is created after the
// device and destroyed before it, as fixture members outlive TearDown.
class Skinning : public GfxDeviceBase, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (GetParam())
            CreateJobScheduler();
    }
    void TearDown() override
    {
        if (GetParam())
            DestroyJobScheduler();
    }
};

TEST_P(Skinning, JobsWriteIntoMappedStreamsThatAreUnmappedAfterTheGroup)
{
    TestMesh mesh(8);
    std::vector<RecordingVBO*> vbos;
    for (int i = 0; i < 4; ++i)
    {
        auto* vbo = static_cast<RecordingVBO*>(m_Device.CreateVBO());
        // The stream is made dynamic before the upload; the test after this one shows that mapping
        // fails when the mode is left at 0.
        vbo->SetStreamMode(0, kStreamModeDynamic);
        vbo->UploadVertexData(mesh.data);
        vbos.push_back(vbo);
    }
    // One record serves all four requests and must live until EndSkinning returns, since jobs may
    // still be using it up to then.
    SkinRecord record;
    m_Device.BeginSkinning(4);
    for (RecordingVBO* vbo : vbos)
    {
        SkinMeshInfo info;
        info.vertexCount = 8;
        info.request = &record;
        info.deform = &Deform;
        info.release = &Release;
        EXPECT_TRUE(m_Device.SkinMesh(info, vbo));
        // The stream stays mapped after SkinMesh returns, because its job may not have written
        // yet. Only EndSkinning, once the whole group is done, may unmap it.
        EXPECT_TRUE(vbo->IsStreamMapped(0));
    }
    m_Device.EndSkinning();
    EXPECT_EQ(record.deformed, 4);
    EXPECT_EQ(record.released, 4);
    for (RecordingVBO* vbo : vbos)
    {
        EXPECT_FALSE(vbo->IsStreamMapped(0));
        // The first byte uploaded was 0, from position 0.0, so 0xAB here can only come from the
        // deform step.
        EXPECT_EQ(vbo->GetCopy().buffer[0], 0xAB);
    }
}

TEST_P(Skinning, AStreamThatCannotBeMappedFinishesTheRequestAtOnce)
{
    auto* vbo = static_cast<RecordingVBO*>(m_Device.CreateVBO());
    SkinRecord record;
    m_Device.BeginSkinning(1);
    SkinMeshInfo info;
    info.request = &record;
    info.deform = &Deform;
    info.release = &Release;
    EXPECT_FALSE(m_Device.SkinMesh(info, vbo)) << "stream mode 0";
    // A refused request is still released, and by SkinMesh itself, so the caller need not clean
    // up. EndSkinning must not release it a second time, nor deform it.
    EXPECT_EQ(record.released, 1);
    m_Device.EndSkinning();
    EXPECT_EQ(record.deformed, 0);
    EXPECT_EQ(record.released, 1);
}

INSTANTIATE_TEST_SUITE_P(Workers, Skinning, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // googletest accepts only letters, digits and underscores here, and
                             // the two names must differ.
                             return info.param ? "WithScheduler" : "WithoutScheduler";
                         });
} // namespace

/*
 * Checks how a mesh is written, read back, compressed and refused when its data does not fit
 * together. Most tests start from Sample, send it through Write and Read or through CompressMesh
 * and DecompressMesh, and compare the result with the source. The raw path has to give back
 * identical bytes, while the compressed path is allowed an error tied to the bits it uses. Damage
 * is applied either to the compressed vectors or to the mesh before it is written, and the target
 * mesh must then come out empty with a message logged. Expected numbers throughout depend on the
 * exact values in Sample, so changing those means working them out again.
 */
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/MeshCompression.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using serializetest::Bytes;
using serializetest::ReadWith;
using serializetest::WriteWith;

namespace
{
using meshtest::MeshDeleter;
using meshtest::MeshPtr;

// Three vertices of every channel, one triangle, one skin.
MeshPtr Sample()
{
    MeshPtr mesh(ProduceObject<Mesh>());
    mesh->SetName("Sample");
    mesh->GetSkin().resize_initialized(3, BoneInfluence());
    // The mask sets six bits, one for each channel filled in the loop below.
    mesh->ResizeVertices(3, 0x3F);
    VertexData& data = mesh->GetVertexData();
    for (int v = 0; v < 3; ++v)
    {
        const float f = static_cast<float>(v);
        // Gives (-1, 0, 3), (1.5, -1, 4) and (4, -2, 5). Over all components the values run from
        // -2 to 5, the range the compression tests calculate with.
        data.GetChannelIterator<Vector3f>(kVertexChannelPosition)[v] = Vector3f(f * 2.5f - 1, -f, 3 + f);
        data.GetChannelIterator<Vector3f>(kVertexChannelNormal)[v] = Normalize(Vector3f(0.2f * f, 0.5f, -1));
        // The product wraps in 32 bits: vertex 1 gets 0x00804020 and vertex 2 gets 0x80C06030, so
        // the three colours differ.
        data.GetChannelIterator<UInt32>(kVertexChannelColor)[v] = 0x80402010u * static_cast<UInt32>(v + 1);
        data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[v] = Vector2f(0.25f * f, 1 - 0.5f * f);
        data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord1)[v] = Vector2f(2 * f, 3.0f);
        // Only vertex 1 has a negative w, so a lost or shifted sign is visible.
        data.GetChannelIterator<Vector4f>(kVertexChannelTangent)[v] = Vector4f(1, 0, 0, v == 1 ? -1.0f : 1.0f);
    }
    // One, two and four bones in use, each set of weights adding up to 1. The weight packing
    // depends on how early that sum is reached.
    mesh->GetSkin()[0] = {{1, 0, 0, 0}, {2, 0, 0, 0}};
    mesh->GetSkin()[1] = {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
    mesh->GetSkin()[2] = {{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 3}};
    // Four bind poses make 0 to 3 the valid bone indices; vertex 2 uses all of them.
    for (int b = 0; b < 4; ++b)
        mesh->GetBindPoses().push_back(Matrix4x4f::identity);
    const UInt16 triangle[3] = {0, 1, 2};
    mesh->SetIndices(triangle, 3, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    mesh->RecalculateBounds();
    return mesh;
}

Bytes Write(Mesh& mesh)
{
    return WriteWith([&](BinaryWriteTransfer& transfer) { mesh.Transfer(transfer); });
}

// Runs only the transfer, into a new mesh. Work done after loading, such as narrowing the streams,
// needs a separate AwakeAfterLoad call.
MeshPtr Read(const Bytes& bytes)
{
    MeshPtr mesh(ProduceObject<Mesh>());
    ReadWith(bytes, [&](BinaryReadTransfer& transfer) { mesh->Transfer(transfer); });
    return mesh;
}

std::vector<UInt32> Unpacked(const PackedIntVector& vector)
{
    // UnpackInts writes through a bare pointer, so the vector has to have its full size
    // beforehand.
    std::vector<UInt32> values(vector.GetStoredItemCount());
    vector.UnpackInts(values.data());
    return values;
}
} // namespace

TEST(MeshTransfer, RawRoundTripKeepsEverything)
{
    MeshPtr mesh = Sample();
    const Bytes bytes = Write(*mesh);
    MeshPtr back = Read(bytes);
    EXPECT_STREQ(back->GetName(), "Sample");
    EXPECT_EQ(back->GetVertexCount(), 3u);
    EXPECT_EQ(back->GetAvailableChannels(), 0x3Fu);
    EXPECT_EQ(back->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition)[2], Vector3f(4, -2, 5));
    EXPECT_EQ(back->GetSkin()[2].boneIndex[3], 3);
    EXPECT_EQ(back->GetBounds(), mesh->GetBounds());
    // Writing the copy again must give the same bytes, which also covers the fields not compared
    // one by one above.
    EXPECT_EQ(Write(*back), bytes);
}

TEST(MeshTransfer, CompressedMeshOfARawMeshIsEmpty)
{
    CompressedMesh empty;
    const Bytes bytes = WriteWith([&](BinaryWriteTransfer& transfer) { empty.Transfer(transfer); });
    // Five float vectors (items, range, start, no bytes, bit size) and six int vectors (items, no bytes, bit size).
    EXPECT_EQ(bytes.size(), 5u * 20 + 6u * 12);
    // The sum is 100 + 72 = 172 bytes, all of them zero.
    EXPECT_EQ(bytes, Bytes(bytes.size(), 0));
}

TEST(MeshTransfer, CompressedRoundTripStaysWithinOneStep)
{
    MeshPtr mesh = Sample();
    mesh->SetMeshCompression(1);
    const Bytes bytes = Write(*mesh);
    MeshPtr back = Read(bytes);
    ASSERT_EQ(back->GetVertexCount(), 3u);
    EXPECT_EQ(back->GetAvailableChannels(), 0x3Fu);
    const VertexData& in = mesh->GetVertexData();
    const VertexData& out = back->GetVertexData();
    // Positions: 20 bits over a range of 5.
    const double positionStep = 5.0 / ((1 << 20) - 1);
    for (int v = 0; v < 3; ++v)
    {
        const Vector3f a = in.GetChannelIterator<Vector3f>(kVertexChannelPosition)[v];
        const Vector3f b = out.GetChannelIterator<Vector3f>(kVertexChannelPosition)[v];
        EXPECT_NEAR(a.x, b.x, positionStep);
        EXPECT_NEAR(a.z, b.z, positionStep);
        const Vector3f n = out.GetChannelIterator<Vector3f>(kVertexChannelNormal)[v];
        // Every sample normal points towards negative z, so a lost sign would turn it round. The
        // length is checked more loosely because the components are rounded.
        EXPECT_LT(n.z, 0.0f);
        EXPECT_NEAR(Magnitude(n), 1.0f, 0.02f);
        // Colours and the tangent's w must come back exactly; positions, normals and texture
        // coordinates may be off by a rounding error.
        EXPECT_EQ(out.GetChannelIterator<UInt32>(kVertexChannelColor)[v], in.GetChannelIterator<UInt32>(kVertexChannelColor)[v]);
        EXPECT_NEAR(out.GetChannelIterator<Vector2f>(kVertexChannelTexCoord1)[v].x,
                    in.GetChannelIterator<Vector2f>(kVertexChannelTexCoord1)[v].x, 0.01);
        EXPECT_EQ(out.GetChannelIterator<Vector4f>(kVertexChannelTangent)[v].w,
                  in.GetChannelIterator<Vector4f>(kVertexChannelTangent)[v].w);
    }
    for (int v = 0; v < 3; ++v)
    {
        const BoneInfluence& influence = back->GetSkin()[v];
        // Weights are stored in whole steps, yet the four of each vertex must again add up to 1,
        // or skinning would scale the vertex.
        EXPECT_NEAR(influence.weight[0] + influence.weight[1] + influence.weight[2] + influence.weight[3], 1.0f, 1e-6f);
    }
    EXPECT_EQ(back->GetSkin()[2].boneIndex[3], 3);
    std::vector<int> indices;
    back->GetIndices(indices, 0);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
}

TEST(MeshTransfer, ALevelAboveTheTablesIsTheHighestAndSaysSo)
{
    // Level 4 once gave the floats no bits: every vertex collapsed to its range's minimum.
    for (int level : {4, 255})
    {
        SCOPED_TRACE(level);
        MeshPtr mesh = Sample();
        mesh->SetMeshCompression(static_cast<UInt8>(level));
        const Bytes bytes = Write(*mesh);
        // The capture starts after the write, so the count of one belongs to reading alone.
        testsupport::LogCapture log;
        MeshPtr back = Read(bytes);
        EXPECT_EQ(back->GetMeshCompression(), kMaxMeshCompression);
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_TRUE(log.Contains("names compression level " + std::to_string(level) + ", which does not exist; it is "
                                 "read as 3"));
        ASSERT_EQ(back->GetVertexCount(), 3u);
        // Positions: 10 bits over the range of all their components, -2 to 5, not all at -2.
        const double step = 7.0 / ((1 << 10) - 1);
        for (int v = 0; v < 3; ++v)
        {
            const Vector3f a = mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition)[v];
            const Vector3f b = back->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition)[v];
            EXPECT_NEAR(a.x, b.x, step);
            EXPECT_NEAR(a.y, b.y, step);
            EXPECT_NEAR(a.z, b.z, step);
        }
    }
}

// A compressed mesh decompresses into float channels; on a device that takes
// half-float vertices its stream compression then narrows them into the half
// or packed layout, every value written.
TEST(MeshTransfer, StreamCompressionNarrowsLoadedFloatsOnAHalfFloatDevice)
{
    testsupport::LogCapture log;
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are shared by all tests, so the old value is kept and put back at the end.
    const bool halves = caps.gles.hasHalfFloatVertices;
    caps.gles.hasHalfFloatVertices = true;
    struct Case
    {
        UInt8 streamCompression;
        int normalFormat;
        float normalTolerance;
    };
    // Setting 1 turns normals into half floats and 2 into signed bytes, where one step is 1/127;
    // the tolerance follows the format. Texture coordinates become half floats in both cases.
    for (const Case& c : {Case{1, kChannelFormatFloat16, 1e-3f}, Case{2, kChannelFormatByte, 1.0f / 127}})
    {
        MeshPtr mesh = Sample();
        mesh->SetMeshCompression(1);
        mesh->SetStreamCompression(c.streamCompression);
        MeshPtr back = Read(Write(*mesh));
        // The narrowing happens here and not in the transfer. The mesh read further down skips
        // this call and so still has its floats.
        back->AwakeAfterLoad(kDidLoadFromDisk);
        const VertexData& out = back->GetVertexData();
        ASSERT_EQ(out.GetChannel(kVertexChannelNormal).format, c.normalFormat);
        EXPECT_EQ(out.GetChannel(kVertexChannelTexCoord0).format, kChannelFormatFloat16);
        // The iterators read plain floats, so the narrowed channels are first copied into a float
        // layout and compared there.
        VertexData wide;
        ASSERT_TRUE(wide.Resize(3, out.GetChannelMask(), kStreamsLayoutSingle, kChannelsLayoutFloat));
        VertexData::CopyChannels(3, out.GetChannelMask(), out, wide);
        // Against the decompressed floats the narrowing started from.
        MeshPtr floats = Read(Write(*mesh));
        const VertexData& expected = floats->GetVertexData();
        for (int v = 0; v < 3; ++v)
        {
            const Vector3f a = expected.GetChannelIterator<Vector3f>(kVertexChannelNormal)[v];
            const Vector3f b = wide.GetChannelIterator<Vector3f>(kVertexChannelNormal)[v];
            EXPECT_NEAR(a.x, b.x, c.normalTolerance);
            EXPECT_NEAR(a.y, b.y, c.normalTolerance);
            EXPECT_NEAR(a.z, b.z, c.normalTolerance);
            const Vector2f uv = expected.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[v];
            EXPECT_NEAR(wide.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[v].x, uv.x, 1e-3f);
        }
    }
    caps.gles.hasHalfFloatVertices = halves;
    EXPECT_FALSE(log.Contains("Unsupported conversion of vertex formats"));
}

TEST(MeshCompression, WeightsNormalsAndTheUV1Warning)
{
    MeshPtr mesh = Sample();
    CompressedMesh compressed;
    CompressMesh(compressed, *mesh, 2);
    // Weights are in steps of 1/31, and packing stops once a vertex reaches 31. A single weight of
    // 1 is 31. For two halves 15.5 is cut to 15 and the second takes the other 16. For four
    // quarters 7.75 is cut to 7 three times, and the fourth is left out because it must be 31 - 21
    // = 10.
    EXPECT_EQ(Unpacked(compressed.m_Weights), (std::vector<UInt32>{31, 15, 16, 7, 7, 7}));
    // One index for vertex 0, two for vertex 1 and four for vertex 2. The fourth bone is stored
    // here although its weight is not.
    EXPECT_EQ(Unpacked(compressed.m_BoneIndices), (std::vector<UInt32>{2, 0, 1, 0, 1, 2, 3}));
    EXPECT_EQ(compressed.m_Vertices.m_BitSize, 16);
    // Three vertices with two sets of two components: 3 * 2 * 2 = 12.
    EXPECT_EQ(compressed.m_UV.m_NumItems, 12u);
    EXPECT_EQ(Unpacked(compressed.m_NormalSigns), (std::vector<UInt32>{0, 0, 0}));
    // Two entries for each tangent. The second follows w: 1, 0, 1 for the w values 1, -1, 1.
    EXPECT_EQ(Unpacked(compressed.m_TangentSigns), (std::vector<UInt32>{0, 1, 0, 0, 0, 1}));

    // A normal straight down the z axis comes back as it was.
    mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal)[0] = Vector3f(0, 0, -1);
    CompressMesh(compressed, *mesh, 3);
    MeshPtr back(ProduceObject<Mesh>());
    ASSERT_TRUE(DecompressMesh(compressed, *back));
    const Vector3f n = back->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal)[0];
    // x is stored in steps and only has to come close to 0, but z must be exactly -1.
    EXPECT_NEAR(n.x, 0.0f, 0.01f);
    EXPECT_EQ(n.z, -1.0f);

    testsupport::LogCapture log;
    MeshPtr onlyUV1(ProduceObject<Mesh>());
    // The mask has bits 0 and 4, the positions and the second texture coordinate set without the
    // first.
    onlyUV1->ResizeVertices(1, 0x11);
    CompressMesh(compressed, *onlyUV1, 1);
    // The same CompressedMesh held texture coordinates from the calls before, so this also shows
    // that compressing clears what was there.
    EXPECT_EQ(compressed.m_UV.m_NumItems, 0u);
    EXPECT_TRUE(log.Contains("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
                             "UVs will be dropped."));
}

TEST(MeshCompression, DamagedVectorsAreRefused)
{
    testsupport::LogCapture log;
    const std::vector<std::pair<const char*, std::function<void(CompressedMesh&)>>> damages = {
        {"normals short", [](CompressedMesh& c) { c.m_Normals.m_Data.resize(1); }},
        {"signs short", [](CompressedMesh& c) { c.m_NormalSigns.m_NumItems = 1; c.m_NormalSigns.m_Data.resize(0); }},
        {"colours short", [](CompressedMesh& c) { c.m_Colors.m_Data.resize(4); }},
        {"weights short", [](CompressedMesh& c) { c.m_Weights.m_Data.resize(1); }},
        {"positions claim more", [](CompressedMesh& c) { c.m_Vertices.m_NumItems = 3000; }},
        {"bind poses of no bits", [](CompressedMesh& c) {
             // Items of zero bits need no bytes at all, so comparing the data length with the item
             // count would let this through. The huge count has to be refused before memory is
             // sized by it.
             c.m_BindPoses.m_NumItems = 0x10000000;
             c.m_BindPoses.m_BitSize = 0;
         }},
        {"too many vertices", [](CompressedMesh& c) {
             // 210000 components are 70000 vertices, above the limit of 65535, again with no bytes
             // needed to back the claim.
             c.m_Vertices.m_NumItems = 3 * 70000;
             c.m_Vertices.m_BitSize = 0;
         }},
    };
    for (const auto& [name, damage] : damages)
    {
        SCOPED_TRACE(name);
        // One capture serves all the cases, so it is emptied to keep an earlier message from
        // satisfying a later check.
        log.Clear();
        MeshPtr mesh = Sample();
        CompressedMesh compressed;
        CompressMesh(compressed, *mesh, 1);
        damage(compressed);
        MeshPtr back(ProduceObject<Mesh>());
        EXPECT_FALSE(DecompressMesh(compressed, *back));
        EXPECT_TRUE(log.Contains("compressed data is damaged"));
        // A refusal leaves no partly filled mesh behind, even when the damaged vector is read
        // after the positions.
        EXPECT_EQ(back->GetVertexCount(), 0u);
        EXPECT_EQ(back->GetTotalIndexCount(), 0u);
    }
}

// Meshes come from bundles: every range is checked when one is read.
TEST(MeshTransfer, DamagedRangesAreRefusedAtLoad)
{
    const std::vector<std::pair<const char*, std::function<void(Mesh&)>>> damages = {
        {"submesh past the index buffer", [](Mesh& m) {
             // The submesh is first set to six indices, then the buffer beneath it is replaced by
             // one of three, so its range runs past the end.
             const UInt16 six[6] = {0, 1, 2, 0, 1, 2};
             m.SetIndices(six, 6, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit);
             m.AssignIndexBuffer(six, 3);
         }},
        {"index past the vertices", [](Mesh& m) {
             const UInt16 far[3] = {0, 1, 9};
             m.AssignIndexBuffer(far, 3);
         }},
        {"skin of another length", [](Mesh& m) { m.GetSkin().push_back(BoneInfluence()); }},
        {"bone past the bind poses", [](Mesh& m) { m.GetSkin()[1].boneIndex[2] = 4; }},
        {"blend shape vertex past the vertices", [](Mesh& m) {
             BlendShapeVertex vertex;
             // With three vertices the last valid index is 2.
             vertex.index = 3;
             m.GetBlendShapeData().vertices.push_back(vertex);
         }},
        {"shape past its vertices", [](Mesh& m) {
             MeshBlendShape shape;
             // Claims one vertex while the list of blend shape vertices is empty.
             shape.vertexCount = 1;
             m.GetBlendShapeData().shapes.push_back(shape);
             // One weight for the one shape keeps those two lists the same length, leaving the
             // vertex range as the only thing wrong.
             m.GetBlendShapeData().fullWeights.push_back(100);
         }},
        {"channel past its frames", [](Mesh& m) {
             MeshBlendShapeChannel channel;
             channel.name = "smile";
             channel.frameIndex = 0;
             // Two frames are claimed, but there are no shapes for them to refer to.
             channel.frameCount = 2;
             m.GetBlendShapeData().channels.push_back(channel);
         }},
    };
    for (const auto& [name, damage] : damages)
    {
        SCOPED_TRACE(name);
        testsupport::LogCapture log;
        MeshPtr mesh = Sample();
        damage(*mesh);
        // Writing passes the damage through unchanged; the check under test runs while reading.
        MeshPtr back = Read(Write(*mesh));
        EXPECT_TRUE(log.Contains("Mesh 'Sample' is damaged")) << (log.Count() ? log.Entries()[0].message : "");
        EXPECT_EQ(back->GetVertexCount(), 0u);
        EXPECT_EQ(back->GetTotalIndexCount(), 0u);
        // The emptied mesh has one submesh, not none, and GetTriangles must still work on it.
        EXPECT_EQ(back->GetSubMeshCount(), 1);
        EXPECT_TRUE(back->GetSkin().empty());
        std::vector<int> triangles;
        back->GetTriangles(triangles);
        EXPECT_TRUE(triangles.empty());
    }
}

TEST(MeshTransfer, ChannelsOffFourByteBoundariesAreRefusedAtLoad)
{
    // Three half floats a normal put the colour and every later channel two
    // bytes off: bounds once read the positions of such a layout through a
    // misaligned vector. Only layouts whose channels are whole 4-byte words load.
    const struct
    {
        const char* what;
        VertexChannelsLayout::Channel normal;
        bool loads;
    } cases[] = {
        {"three half floats", {kChannelFormatFloat16, 3}, false},
        {"one half float", {kChannelFormatFloat16, 1}, false},
        {"three bytes", {kChannelFormatByte, 3}, false},
        {"four half floats", {kChannelFormatFloat16, 4}, true},
        {"four bytes", {kChannelFormatByte, 4}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MeshPtr mesh(ProduceObject<Mesh>());
        mesh->SetName("Odd");
        VertexChannelsLayout layout = kChannelsLayoutFloat;
        layout.channels[kVertexChannelNormal] = c.normal;
        // Normals before the colours and texture coordinates of one stream.
        const UInt32 channels = (1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) |
                                (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
        ASSERT_TRUE(mesh->GetVertexData().Resize(3, channels, kStreamsLayoutSingle, layout));
        // Gives every vertex a known value, whatever the odd layout places where.
        std::memset(mesh->GetVertexData().GetDataPtr(), 0, mesh->GetVertexData().GetDataSize());
        testsupport::LogCapture log;
        MeshPtr back = Read(Write(*mesh));
        EXPECT_EQ(back->GetVertexCount(), c.loads ? 3u : 0u);
        EXPECT_EQ(log.Contains("has a channel layout out of range; the vertices are dropped"), !c.loads);
        // Runs on the accepted and the emptied meshes alike, so the bounds must also cope with
        // zero vertices.
        back->RecalculateBounds();
    }
}

// GPU skinning by transform feedback on the ES 3 device: a two-bone strip
// skinned with each way of uploading bones equals skinning_reference.py's
// within 1e-4, read back from the VBO's first stream; how bone counts choose
// methods and share programs; queued skins running with the frame's last.

#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles30/VBOGLES30.h"
#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackSkinningInfo.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

using GfxDeviceTests::DeviceTest;

namespace
{
// Ten tightly packed floats, 40 bytes. The channel offsets in MakeDestination (0, 12, 24), the
// stride and the ten values per vertex in ReadStream and Reference all repeat this layout, so a
// change here must be made there too.
struct SkinVertex
{
    float position[3];
    float normal[3];
    float tangent[4];
};

// Both weights come before both indices. The layout goes to UpdateSkinSourceData as raw memory and
// must match the bonesPerVertex of 2 that MakeInfo sets by default.
struct TwoBoneInfluence
{
    float weights[2];
    int32_t indices[2];
};

constexpr int kStripVertices = 24;
constexpr uint32_t kAllChannels = kSkinPosition | kSkinNormal | kSkinTangent;

/// A strip along x, bent: weights move from bone 0 to bone 1 along it.
void MakeStrip(std::vector<SkinVertex>& vertices, std::vector<TwoBoneInfluence>& influences)
{
    vertices.resize(kStripVertices);
    influences.resize(kStripVertices);
    for (int i = 0; i < kStripVertices; ++i)
    {
        // Integer division gives both vertices of a pair the same x: 24 vertices make 12 pairs
        // from x = 0 to 5.5.
        const float x = static_cast<float>(i / 2) * 0.5f;
        vertices[i] = {{x, (i % 2) ? 0.5f : -0.5f, 0.1f * static_cast<float>(i % 3)},
                       {0.0f, 0.6f, 0.8f},
                       {1.0f, 0.0f, 0.0f, (i % 2) ? 1.0f : -1.0f}};
        // The weight of bone 1 runs from 0 at the first pair to 11 / 11 = 1 at the last; vertices
        // 12 and 13 get 6 / 11.
        const float w = static_cast<float>(i / 2) / (kStripVertices / 2 - 1);
        // The first vertices lean on bone 1 alone: a zero second weight is skipped.
        influences[i] = {{1.0f - w, w}, {0, 1}};
        // The first pair would have weights 1 and 0 on bones 0 and 1 anyway; swapping the indices
        // makes its full weight follow bone 1, so ignoring the indices gives a visibly different
        // result.
        if (i < 2)
            influences[i] = {{1.0f, 0.0f}, {1, 0}};
    }
}

std::vector<Matrix4x4f> TwoBones()
{
    Matrix4x4f first = Matrix4x4f::identity;
    first.SetPosition(Vector3f(0.25f, -0.5f, 1.0f));
    // The second turns 60 degrees about z and moves.
    Matrix4x4f second = Matrix4x4f::identity;
    const float c = std::cos(1.0471976f), s = std::sin(1.0471976f);
    second.Get(0, 0) = c;
    second.Get(0, 1) = -s;
    second.Get(1, 0) = s;
    second.Get(1, 1) = c;
    // The z scale makes this bone more than a rigid motion: the strip's unit normal (0, 0.6, 0.8)
    // gets a z of 1.2 from it. As a whole, the matrix takes the point (1, 0, 0) to about (3.5,
    // 1.866, -2).
    second.Get(2, 2) = 1.5f;
    second.SetPosition(Vector3f(3.0f, 1.0f, -2.0f));
    return {first, second};
}

class TransformFeedbackSkinning : public DeviceTest
{
protected:
    void TearDown() override
    {
        // The override is static and would carry over into the next test. Clearing it here also
        // covers tests that an ASSERT ends early.
        TransformFeedbackSkinningInfo::OverrideMethodLimits(nullptr);
        DeviceTest::TearDown();
    }

    /// A VBO whose first stream holds position, normal and tangent of the strip.
    VBO* MakeDestination(std::vector<SkinVertex>& vertices)
    {
        // The buffer starts out with the unskinned vertices, so a read before any skin has run
        // returns the input positions.
        VertexBufferData data;
        data.buffer = reinterpret_cast<uint8_t*>(vertices.data());
        data.bufferSize = vertices.size() * sizeof(SkinVertex);
        data.vertexCount = static_cast<int>(vertices.size());
        // These bits are shader channels, a different set of constants from the kSkin flags that
        // MakeInfo passes for the same three attributes.
        data.streams[0].channelMask = 1u << kShaderChannelVertex | 1u << kShaderChannelNormal |
                                      1u << kShaderChannelTangent;
        data.streams[0].stride = sizeof(SkinVertex);
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        data.channels[kShaderChannelTangent] = {0, 24, kChannelFormatFloat, 4};
        VBO* vbo = m_Device->CreateVBO();
        vbo->UploadVertexData(data);
        return vbo;
    }

    TransformFeedbackSkinningInfo* MakeInfo(VBO* destination, int bonesPerVertex = 2)
    {
        // The cast relies on the device being the ES 3 one, which holds because the suite is
        // instantiated for level 3 alone. The caller hands the info back through
        // DeleteGPUSkinningInfo.
        auto* info = static_cast<TransformFeedbackSkinningInfo*>(m_Device->CreateGPUSkinningInfo());
        info->SetVertexCount(kStripVertices);
        info->SetChannelMap(kAllChannels);
        info->SetStride(sizeof(SkinVertex));
        info->SetDestVBO(destination);
        info->SetBonesPerVertex(bonesPerVertex);
        return info;
    }

    /// The first stream of the VBO as the GPU left it.
    static std::vector<float> ReadStream(VBO* vbo)
    {
        const GLuint buffer = static_cast<GLES3VBO*>(vbo)->GetStreamBuffer(0);
        std::vector<float> floats(kStripVertices * 10);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Mapping for reading without the unsynchronized flag makes GL finish earlier writes to
        // the buffer first, transform feedback included, so no explicit wait is needed. If mapping
        // fails, the result stays all zeros.
        const void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats.size() * 4),
                                              GL_MAP_READ_BIT);
        if (mapped != nullptr)
            std::memcpy(floats.data(), mapped, floats.size() * 4);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return floats;
    }

    /// Python's skinning of the vertices by the bones.
    static std::vector<float> Reference(const std::vector<SkinVertex>& vertices,
                                        const std::vector<TwoBoneInfluence>& influences,
                                        const std::vector<Matrix4x4f>& bones)
    {
        const std::string path = GfxDeviceTests::TestFolder() + "/skin-strip.txt";
        {
            // The stream lives in a block of its own so that the file is flushed and closed before
            // Python opens it.
            std::ofstream out(path);
            // Nine significant digits are enough to bring any float back exactly, so the text adds
            // no error to the 1e-4 comparison.
            out.precision(9);
            for (const Matrix4x4f& bone : bones)
            {
                out << "bone";
                for (int i = 0; i < 16; ++i)
                    out << ' ' << bone[i];
                out << '\n';
            }
            for (size_t i = 0; i < vertices.size(); ++i)
            {
                const SkinVertex& v = vertices[i];
                // A vertex line carries 14 numbers: the ten floats of the vertex, two weights,
                // then two bone indices.
                out << "vertex";
                for (float value : v.position)
                    out << ' ' << value;
                for (float value : v.normal)
                    out << ' ' << value;
                for (float value : v.tangent)
                    out << ' ' << value;
                out << ' ' << influences[i].weights[0] << ' ' << influences[i].weights[1] << ' '
                    << influences[i].indices[0] << ' ' << influences[i].indices[1] << '\n';
            }
        }
        std::istringstream text(GfxDeviceTests::RunPythonScript("skinning_reference.py", {path}));
        std::vector<float> values;
        // Reading stops at the first word that is not a number, so a failed script yields too few
        // values or none. Callers check for that before they index the result.
        for (float value; text >> value;)
            values.push_back(value);
        return values;
    }
};

TFMethodLimits LimitsForcing(TFMethod::Kind kind)
{
    TFMethodLimits limits;
    limits.maxTextureSize = 4096;
    // Zero components rule out plain uniforms, and the flag below rules out uniform buffers, which
    // leaves the texture for kTexture. For kUniform the buffers stay allowed, so that case also
    // relies on plain uniforms being preferred when both fit.
    limits.maxVertexUniformComponents = kind == TFMethod::kUniform ? 1024 : 0;
    limits.maxUniformBlockSize = 16384;
    limits.uniformBuffersAllowed = kind != TFMethod::kTexture;
    return limits;
}

TEST_P(TransformFeedbackSkinning, EachBoneUploadWayEqualsPythonsSkinning)
{
    std::vector<SkinVertex> vertices;
    std::vector<TwoBoneInfluence> influences;
    MakeStrip(vertices, influences);
    const std::vector<Matrix4x4f> bones = TwoBones();
    const std::vector<float> expected = Reference(vertices, influences, bones);
    ASSERT_EQ(expected.size(), static_cast<size_t>(kStripVertices * 10)) << "skinning_reference.py failed";
    for (TFMethod::Kind kind : {TFMethod::kUniform, TFMethod::kUniformBuffer, TFMethod::kTexture})
    {
        SCOPED_TRACE(testing::Message() << "method " << kind);
        const TFMethodLimits limits = LimitsForcing(kind);
        // Set before the bone poses are given, because the bone update is what settles the info's
        // method and program.
        TransformFeedbackSkinningInfo::OverrideMethodLimits(&limits);
        VBO* vbo = MakeDestination(vertices);
        TransformFeedbackSkinningInfo* info = MakeInfo(vbo);
        m_Device->UpdateSkinSourceData(info, vertices.data(), influences.data(), true);
        m_Device->UpdateSkinBonePoses(info, 2, bones.data());
        ASSERT_NE(info->GetMethod(), nullptr);
        EXPECT_EQ(info->GetMethod()->GetKind(), kind);
        ASSERT_NE(info->GetProgram(), nullptr);
        // True marks the frame's last skin, so it runs now and the stream can be read straight
        // after.
        m_Device->SkinOnGPU(info, true);
        const std::vector<float> skinned = ReadStream(vbo);
        // Each vertex has ten values: 0 to 2 position, 3 to 5 normal, 6 to 9 tangent. A failure at
        // i = 47 is reported as vertex 4, value 7, the tangent's y.
        for (size_t i = 0; i < skinned.size(); ++i)
            EXPECT_NEAR(skinned[i], expected[i], 1e-4f) << "vertex " << i / 10 << " value " << i % 10;
        m_Device->DeleteGPUSkinningInfo(info);
        m_Device->DeleteVBO(vbo);
    }
}

TEST_P(TransformFeedbackSkinning, BoneCountsChooseMethodsAndSharePrograms)
{
    // 1024 components: plain uniforms hold fewer than (256 - 10) / 3 = 82 bones.
    TFMethodLimits limits;
    limits.maxVertexUniformComponents = 1024;
    limits.maxUniformBlockSize = 16384;
    limits.maxTextureSize = 4096;
    TransformFeedbackSkinningInfo::OverrideMethodLimits(&limits);
    EXPECT_TRUE(TFMethodCanHold(TFMethod::kUniform, 80, limits));
    EXPECT_FALSE(TFMethodCanHold(TFMethod::kUniform, 82, limits));
    // Only the flag can refuse here: with it back on, the same 88 bones get a uniform buffer
    // further down. The override was given this struct's address, so the flag is restored before
    // an info chooses its method.
    limits.uniformBuffersAllowed = false;
    EXPECT_FALSE(TFMethodCanHold(TFMethod::kUniformBuffer, 88, limits));
    limits.uniformBuffersAllowed = true;

    std::vector<SkinVertex> vertices;
    std::vector<TwoBoneInfluence> influences;
    MakeStrip(vertices, influences);
    // As many matrices as the largest update below asks for. Nothing is skinned in this test, so
    // their values do not matter and both infos can share one destination.
    std::vector<Matrix4x4f> bones(136, Matrix4x4f::identity);
    VBO* vbo = MakeDestination(vertices);
    TransformFeedbackSkinningInfo* a = MakeInfo(vbo);
    TransformFeedbackSkinningInfo* b = MakeInfo(vbo);
    for (TransformFeedbackSkinningInfo* info : {a, b})
        m_Device->UpdateSkinSourceData(info, vertices.data(), influences.data(), true);

    // Programs are shared between infos and may already exist from earlier work, so the test
    // compares the growth and not the total.
    const size_t programsBefore = GetTransformFeedbackProgramCount();
    // The count is rounded up before a program is looked up: 20 and 23 both become 24, so b finds
    // the program a has just made and the total grows by one.
    m_Device->UpdateSkinBonePoses(a, 20, bones.data());
    EXPECT_EQ(a->GetRoundedBoneCount(), 24);
    EXPECT_EQ(a->GetMethod()->GetKind(), TFMethod::kUniform);
    m_Device->UpdateSkinBonePoses(b, 23, bones.data());
    EXPECT_EQ(b->GetProgram(), a->GetProgram()) << "the same key shares one program";
    EXPECT_EQ(GetTransformFeedbackProgramCount(), programsBefore + 1);

    // 20 -> 30: still plain uniforms, but a new program and vertex array.
    const TFMethod* method = a->GetMethod();
    const TransformFeedbackProgram* program = a->GetProgram();
    m_Device->UpdateSkinBonePoses(a, 30, bones.data());
    EXPECT_EQ(a->GetRoundedBoneCount(), 32);
    // The method object is the same one for both bone counts; the program depends on the rounded
    // count as well, so 24 and 32 need two.
    EXPECT_EQ(a->GetMethod(), method);
    EXPECT_NE(a->GetProgram(), program);

    // 88 bones exceed plain uniforms and take the uniform buffer; 136 another program.
    m_Device->UpdateSkinBonePoses(a, 88, bones.data());
    EXPECT_EQ(a->GetMethod()->GetKind(), TFMethod::kUniformBuffer);
    m_Device->UpdateSkinBonePoses(b, 8, bones.data());
    // Kept for comparison only and never dereferenced, since b moves on to another program in the
    // next update.
    const TransformFeedbackProgram* eight = b->GetProgram();
    m_Device->UpdateSkinBonePoses(b, 136, bones.data());
    EXPECT_NE(b->GetProgram(), eight);
    EXPECT_NE(b->GetProgram(), nullptr);

    m_Device->DeleteGPUSkinningInfo(a);
    m_Device->DeleteGPUSkinningInfo(b);
    m_Device->DeleteVBO(vbo);
}

TEST_P(TransformFeedbackSkinning, SkinsQueueUntilTheFramesLastAndCleanSourcesAreNotUploaded)
{
    std::vector<SkinVertex> vertices;
    std::vector<TwoBoneInfluence> influences;
    MakeStrip(vertices, influences);
    const std::vector<Matrix4x4f> bones = TwoBones();
    const std::vector<float> expected = Reference(vertices, influences, bones);
    ASSERT_FALSE(expected.empty());
    // Each destination gets its own source array, and firstCopy later tells what the buffer held
    // before skinning.
    std::vector<SkinVertex> firstCopy = vertices, secondCopy = vertices;
    VBO* first = MakeDestination(firstCopy);
    VBO* second = MakeDestination(secondCopy);
    TransformFeedbackSkinningInfo* a = MakeInfo(first);
    TransformFeedbackSkinningInfo* b = MakeInfo(second);
    for (TransformFeedbackSkinningInfo* info : {a, b})
    {
        m_Device->UpdateSkinSourceData(info, vertices.data(), influences.data(), true);
        m_Device->UpdateSkinBonePoses(info, 2, bones.data());
    }
    // Other vertices, not marked dirty, into a buffer of the same size: kept out.
    std::vector<SkinVertex> moved = vertices;
    // Had these positions been uploaded, b's result would be off by about ten units, far beyond
    // the tolerance in the final loop.
    for (SkinVertex& v : moved)
        v.position[0] += 10.0f;
    m_Device->UpdateSkinSourceData(b, moved.data(), influences.data(), false);

    // False means more skins follow this frame, so the info only joins the pending list, which is
    // static and shared by all infos.
    m_Device->SkinOnGPU(a, false);
    EXPECT_EQ(TransformFeedbackSkinningInfo::GetPendingCount(), 1);
    m_Device->SkinOnGPU(a, false);
    EXPECT_EQ(TransformFeedbackSkinningInfo::GetPendingCount(), 1) << "an info is queued once";
    // Vertex 0 starts at x = 0, while skinning by the turned bone would put it at 0.433 + 3 =
    // 3.433, so the two states cannot be confused.
    EXPECT_EQ(ReadStream(first)[0], firstCopy[0].position[0]) << "a queued skin has not run";
    // The last skin runs the whole queue, so both a's and b's destinations must now hold the
    // result.
    m_Device->SkinOnGPU(b, true);
    EXPECT_EQ(TransformFeedbackSkinningInfo::GetPendingCount(), 0);
    for (VBO* vbo : {first, second})
    {
        const std::vector<float> skinned = ReadStream(vbo);
        for (size_t i = 0; i < skinned.size(); ++i)
            ASSERT_NEAR(skinned[i], expected[i], 1e-4f) << "vertex " << i / 10 << " value " << i % 10;
    }
    m_Device->DeleteGPUSkinningInfo(a);
    m_Device->DeleteGPUSkinningInfo(b);
    m_Device->DeleteVBO(first);
    m_Device->DeleteVBO(second);
}

// The parameter is the ES level for the fixture. Only level 3 is listed, because the tests cast to
// the ES 3 buffer and skinning classes.
INSTANTIATE_TEST_SUITE_P(Levels, TransformFeedbackSkinning, ::testing::Values(3),
                         [](const testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace

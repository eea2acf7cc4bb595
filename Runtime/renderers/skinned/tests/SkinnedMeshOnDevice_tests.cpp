// The skinned arm on the OpenGL ES 3 device (Mesa): bent 90 degrees and
// skinned by the frame's skinning step, once by the processor's jobs on the
// job scheduler's workers and once by transform feedback, each read back
// from the renderer's own vertex buffer and equal to Python's skinning
// within 1e-4; a blend-shape weight forces the processor's path.

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/gfxdevice/gles30/VBOGLES30.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/renderers/skinned/SkinningSettings.h"
#include "Runtime/renderers/skinned/tests/SkinnedArmFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using GfxDeviceTests::DeviceTest;
using skinnedtest::kArmVertices;

namespace
{
bool g_GPUSkinning = false;

class SkinnedMeshOnDevice : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!HasJobScheduler())
        {
            CreateJobScheduler();
            m_OwnScheduler = true;
        }
        SkinningSettingsQueries queries;
        queries.gpuSkinning = [] { return g_GPUSkinning; };
        SetSkinningSettingsQueries(queries);
    }
    void TearDown() override
    {
        SetSkinningSettingsQueries(SkinningSettingsQueries());
        if (m_OwnScheduler)
            DestroyJobScheduler();
        DeviceTest::TearDown();
    }

    /// The first stream of the renderer's buffer as the device holds it.
    static std::vector<float> ReadStream(VBO* vbo)
    {
        std::vector<float> floats(kArmVertices * 10, -99.0f);
        if (vbo == nullptr)
            return floats;
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLES3VBO*>(vbo)->GetStreamBuffer(0));
        const void* mapped =
            glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats.size() * 4), GL_MAP_READ_BIT);
        if (mapped != nullptr)
            std::memcpy(floats.data(), mapped, floats.size() * 4);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return floats;
    }

    bool m_OwnScheduler = false;
};

struct DestroyMesh
{
    void operator()(Mesh* mesh) const { DestroyObjectAndFree(mesh); }
};

TEST_P(SkinnedMeshOnDevice, TheBentArmSkinnedByTheJobsAndByTransformFeedbackEqualsPython)
{
    for (bool gpu : {false, true})
    {
        SCOPED_TRACE(gpu ? "transform feedback" : "processor jobs");
        g_GPUSkinning = gpu;
        std::unique_ptr<Mesh, DestroyMesh> mesh(skinnedtest::MakeArmMesh());
        skinnedtest::SkinnedArm arm(mesh.get());
        arm.Bend(90.0f);
        SkinnedMeshRenderer& renderer = arm.Renderer();
        ASSERT_NE(renderer.GetGPUSkin(), nullptr);
        renderer.BecameVisible();
        std::vector<SkinnedMeshRenderer*> skinned;
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, &skinned);
        ASSERT_EQ(skinned.size(), 1u);
        ASSERT_NE(renderer.GetSkinnedVBO(), nullptr);
        // The processor writes a dynamic stream; transform feedback a static one.
        EXPECT_EQ(renderer.GetSkinnedVBO()->GetStreamMode(0) == 2, !gpu);
        const std::vector<float> expected =
            skinnedtest::PythonArmSkinning(*mesh, 90.0f, !gpu, GfxDeviceTests::TestFolder());
        ASSERT_EQ(expected.size(), static_cast<size_t>(kArmVertices * 10)) << "skinning_reference.py failed";
        const std::vector<float> read = ReadStream(renderer.GetSkinnedVBO());
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_NEAR(read[i], expected[i], 1e-4f) << "vertex " << i / 10 << " value " << i % 10;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    g_GPUSkinning = false;
}

TEST_P(SkinnedMeshOnDevice, ActiveBlendShapesSkinOnTheProcessorEvenWithGPUSkinningOn)
{
    g_GPUSkinning = true;
    std::unique_ptr<Mesh, DestroyMesh> mesh(skinnedtest::MakeArmMesh());
    skinnedtest::SkinnedArm arm(mesh.get());
    SkinnedMeshRenderer& renderer = arm.Renderer();
    renderer.SetBlendShapeWeight(0, 50.0f);
    renderer.BecameVisible();
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true, nullptr);
    ASSERT_NE(renderer.GetSkinnedVBO(), nullptr);
    EXPECT_EQ(renderer.GetSkinnedVBO()->GetStreamMode(0), 2);
    const std::vector<float> read = ReadStream(renderer.GetSkinnedVBO());
    // The straight arm: the elbow's vertices lifted by half the frame.
    EXPECT_NEAR(read[4 * 10 + 1], -0.1f + 0.5f * skinnedtest::kBulgeLift, 1e-5f);
    EXPECT_NEAR(read[5 * 10 + 1], 0.1f + 0.5f * skinnedtest::kBulgeLift, 1e-5f);
    EXPECT_NEAR(read[8 * 10 + 1], -0.1f, 1e-5f);
    g_GPUSkinning = false;
}

INSTANTIATE_TEST_SUITE_P(ES3, SkinnedMeshOnDevice, ::testing::Values(3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param) + "0"; });

} // namespace

// A temporary render texture taken, drawn into and released every frame on
// the OpenGL ES devices is a complete target (depth buffer included) and
// makes its GL objects in the first frame only, and one never drawn into
// leaves no GL texture behind: the GL entry points that make textures,
// framebuffers and renderbuffers, and delete textures, are counted at the
// library boundary (this program's definitions pass each call on to the
// driver).

#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"

#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <set>

namespace
{
int g_GLObjectsMade = 0;
std::set<GLuint> g_GLTexturesLive;

template <class Function>
Function RealGL(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" {
void glGenTextures(GLsizei n, GLuint* names)
{
    static auto real = RealGL<void (*)(GLsizei, GLuint*)>("glGenTextures");
    g_GLObjectsMade += n;
    real(n, names);
    g_GLTexturesLive.insert(names, names + n);
}
void glDeleteTextures(GLsizei n, const GLuint* names)
{
    static auto real = RealGL<void (*)(GLsizei, const GLuint*)>("glDeleteTextures");
    for (GLsizei i = 0; i < n; ++i)
        g_GLTexturesLive.erase(names[i]);
    real(n, names);
}
void glGenFramebuffers(GLsizei n, GLuint* names)
{
    static auto real = RealGL<void (*)(GLsizei, GLuint*)>("glGenFramebuffers");
    g_GLObjectsMade += n;
    real(n, names);
}
void glGenRenderbuffers(GLsizei n, GLuint* names)
{
    static auto real = RealGL<void (*)(GLsizei, GLuint*)>("glGenRenderbuffers");
    g_GLObjectsMade += n;
    real(n, names);
}
}

namespace
{
using cameradevicetest::CameraDeviceTest;

class TempBuffersOnDevice : public CameraDeviceTest
{
};

TEST_P(TempBuffersOnDevice, AReleasedBufferTakenAgainEachFrameMakesNoNewGLObjects)
{
    RenderBufferManager& manager = GetRenderBufferManager();
    std::vector<int> madePerFrame;
    for (int frame = 0; frame < 5; ++frame)
    {
        const int before = g_GLObjectsMade;
        RenderTexture* texture =
            manager.GetTempBuffer(kSize, kSize, kDepthFormat24, kRTFormatARGB32, kTempBufferDiscardHint);
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(RenderTexture::SetActive(texture));
        const float color[4] = {0.5f, 0.25f, 1.0f, 1.0f};
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
        // With its 24-bit depth buffer the texture is a complete target.
        const std::vector<int> drawn = At(ReadBack(), kSize / 2, kSize / 2);
        EXPECT_EQ(drawn, (std::vector<int>{128, 64, 255, 255})) << "frame " << frame;
        RenderTexture::SetActive(nullptr);
        manager.ReleaseTempBuffer(texture);
        manager.GarbageCollect(RenderBufferManager::kUnusedFramesBeforeDestroy);
        madePerFrame.push_back(g_GLObjectsMade - before);
    }
    EXPECT_GT(madePerFrame[0], 0) << "the first frame makes the texture's objects (counting works)";
    for (size_t frame = 1; frame < madePerFrame.size(); ++frame)
        EXPECT_EQ(madePerFrame[frame], 0) << "frame " << frame;
    EXPECT_EQ(manager.GetCreatedCount(), 1);
}

// The pre-pass sets a buffer's filter before it creates it, and the image
// filters take a second buffer that some frames never draw into; handed out
// again from the pool, such a buffer gets its settings once more.
TEST_P(TempBuffersOnDevice, ABufferNeverDrawnIntoLeavesNoGLTextureWhenDestroyed)
{
    RenderBufferManager& manager = GetRenderBufferManager();
    const std::set<GLuint> before = g_GLTexturesLive;
    for (int frame = 0; frame < 3; ++frame)
    {
        RenderTexture* texture = manager.GetTempBuffer(kSize, kSize, kDepthFormatNone, kRTFormatARGB32, 0);
        ASSERT_NE(texture, nullptr);
        texture->SetFilterMode(frame % 2 == 0 ? kTexFilterPoint : kTexFilterBilinear);
        EXPECT_FALSE(texture->IsCreated());
        manager.ReleaseTempBuffer(texture);
    }
    EXPECT_EQ(manager.GetCreatedCount(), 1);
    manager.Cleanup();
    EXPECT_EQ(g_GLTexturesLive, before);

    // Settings given before creation still hold once it is created.
    RenderTexture* texture = manager.GetTempBuffer(kSize, kSize, kDepthFormatNone, kRTFormatARGB32, 0);
    ASSERT_NE(texture, nullptr);
    texture->SetFilterMode(kTexFilterPoint);
    ASSERT_TRUE(texture->Create());
    m_Device->SetTexture(kShaderStageFragment, 0, 0, texture->GetTextureID(), kTextureDimension2D, 0.0f);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    manager.ReleaseTempBuffer(texture);
    manager.Cleanup();
    EXPECT_EQ(g_GLTexturesLive, before);
}

INSTANTIATE_TEST_SUITE_P(Levels, TempBuffersOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace

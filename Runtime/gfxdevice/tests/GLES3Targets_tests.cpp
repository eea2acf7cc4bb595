// The OpenGL ES 3 device's render targets on Mesa: screenshots and grabs of
// multisampled targets, resolved by the device's blits, equal Mesa's own
// resolve of the same pixels; a screenshot of colour that RGBA bytes cannot
// hold and a grab into a multisampled surface are refused; a depth-only
// target's colour has no storage.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/gfxdevice/gles30/RenderTargetsGLES30.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/image/formats/ImageReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using GfxDeviceTests::DeviceTest;
using GfxDeviceTests::Pixels;

namespace GLES3TargetsTests
{
// Default side of the colour surfaces made here, and the size MesaResolve allocates and blits. A
// multisampled framebuffer handed to MesaResolve must therefore be exactly this large.
constexpr int kSide = DeviceTest::kSize;
// Both refusals are looked up in the captured log by their text, so a reworded message in the
// device has to be reworded here too.
constexpr const char* kScreenshotRefusal = "Active FBO is not compatible with screenshots";
constexpr const char* kGrabRefusal = "GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported";

// In ES 3 this query answers with the draw framebuffer. The helpers below restore through
// GL_FRAMEBUFFER, which sets the read and the draw binding alike, so both end up on this name.
GLuint BoundFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound);
}

/// RGBA bytes of the rectangle of a framebuffer, read by GL alone.
Pixels ReadFramebuffer(GLuint framebuffer, int left, int bottom, int width, int height)
{
    const GLuint previous = BoundFramebuffer();
    // The 0xCD fill makes pixels that GL did not write show up as a mismatch rather than as black.
    Pixels pixels(static_cast<size_t>(width) * height * 4, 0xCD);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The vector holds tightly packed rows. With an alignment of 8, a row of 9 pixels would take
    // 40 bytes instead of 36 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL refuses to read pixels from a multisampled framebuffer, which is why such sources go
    // through MesaResolve first.
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    return pixels;
}

/// Mesa's resolve of the whole of a framebuffer's colour into a framebuffer
/// of the test's own, then the rectangle read from it.
Pixels MesaResolve(GLuint framebuffer, int left, int bottom, int width, int height)
{
    const GLuint previous = BoundFramebuffer();
    GLuint renderbuffer = 0, resolved = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // ES 3 resolves samples only between identical formats, so this storage suits RGBA8 sources
    // and not the other formats tried below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSide, kSide);
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    // Only the read binding moves to the source. The draw binding stays on the framebuffer made
    // above, which receives the resolve.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // A multisampled blit must have equal source and destination rectangles. That is why the whole
    // surface is resolved here and the wanted rectangle is cut out by the read that follows.
    glBlitFramebuffer(0, 0, kSide, kSide, 0, 0, kSide, kSide, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    const Pixels pixels = ReadFramebuffer(resolved, left, bottom, width, height);
    // The caller's framebuffer comes back before the temporary one is deleted, since deleting a
    // bound framebuffer would drop the binding to zero.
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    glDeleteFramebuffers(1, &resolved);
    glDeleteRenderbuffers(1, &renderbuffer);
    return pixels;
}

/// Bytes strictly between 0 and 255 in the red channel: an edge a resolve blended.
int BlendedReds(const Pixels& pixels)
{
    int blended = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        blended += pixels[i] > 0 && pixels[i] < 255;
    return blended;
}

// Fixture for an ES 3 device that draws with pass-through state, so vertices are given directly in
// clip space. Tests make surfaces with MakeColor and own them: each is destroyed by the test that
// made it, after the back buffer is bound if the surface was the current target.
class GLES3Targets : public DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        SetPassThroughState();
    }

    // The casts are unchecked. They hold because the suite is instantiated for level 3 alone.
    RenderTargetsGLES30& Targets()
    {
        return static_cast<RenderTargetsGLES30&>(static_cast<GfxDeviceGLES30&>(*m_Device).GetRenderTargets());
    }

    /// A gradient over the bound target with a white triangle below its
    /// diagonal: every pixel differs from its neighbours, and with samples
    /// the diagonal's pixels are blends.
    void DrawGradientAndDiagonal()
    {
        // Red and green change along different axes and each corner has its own blue, so a
        // shifted, mirrored or transposed read cannot equal the expected pixels.
        const ColorRGBAf corners[4] = {ColorRGBAf(0, 0, 0.2f, 1), ColorRGBAf(1, 0, 0.4f, 1), ColorRGBAf(1, 1, 0.6f, 1),
                                       ColorRGBAf(0, 1, 0.8f, 1)};
        DrawColoredQuad(corners);
        GfxThreadableDevice& threadable = static_cast<GfxThreadableDevice&>(*m_Device);
        threadable.ImmediateBegin(kPrimitiveTriangles);
        threadable.ImmediateColor(1, 1, 1, 1);
        // The three corners span half of clip space. On a square target the slanted edge runs
        // through the pixels where x equals y.
        threadable.ImmediateVertex(-1, -1, 0);
        threadable.ImmediateVertex(1, -1, 0);
        threadable.ImmediateVertex(1, 1, 0);
        threadable.ImmediateEnd();
    }

    // With more than one sample the surface is requested with an empty TextureID; a single-sampled
    // one gets a newly allocated id. The side is a parameter because the grab test needs a target
    // smaller than kSide.
    RenderSurfaceHandle MakeColor(int samples, int format = kRTFormatARGB32, int side = kSide)
    {
        const TextureID texture = samples > 1 ? TextureID() : m_Device->AllocTextureID();
        return m_Device->CreateRenderColorSurface(texture, side, side, samples, kTextureDimension2D, format, 0);
    }

    // Called before a surface that is the current target is destroyed, so that the device is not
    // left drawing into it.
    void BindBackBuffer()
    {
        RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
        m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    }
};

TEST_P(GLES3Targets, AMultisampledTargetsScreenshotAtAnOffsetIsMesasResolve)
{
    ASSERT_GE(GetGraphicsCaps().gles.maxSamples, 4);
    RenderSurfaceHandle msaa = MakeColor(4);
    ASSERT_NE(msaa, nullptr);
    // The count actually given is checked as well as the limit: a surface quietly made with fewer
    // samples would not exercise the resolve under test.
    ASSERT_EQ(msaa->samples, 4);
    m_Device->SetRenderTargets(1, &msaa, nullptr, 0, -1);
    DrawGradientAndDiagonal();
    // Taken before the screenshot, because the name serves twice: to check that the binding is
    // restored, and as the source of Mesa's own resolve.
    const GLuint bound = BoundFramebuffer();
    // Left differs from bottom and width from height, so swapped arguments show. The rectangle
    // covers x 3 to 12 and y 5 to 13, and the diagonal crosses it from pixel (5, 5) to (12, 12).
    constexpr int kLeft = 3, kBottom = 5, kWidth = 10, kHeight = 9;
    Pixels shot(static_cast<size_t>(kWidth) * kHeight * 4, 0xCD);
    ASSERT_TRUE(m_Device->CaptureScreenshot(kLeft, kBottom, kWidth, kHeight, shot.data()));
    EXPECT_EQ(BoundFramebuffer(), bound) << "the target is bound again";
    const Pixels oracle = MesaResolve(bound, kLeft, kBottom, kWidth, kHeight);
    EXPECT_EQ(shot, oracle);
    EXPECT_GT(BlendedReds(oracle), 0) << "the diagonal is blended: the target is multisampled";

    // Read again: the resolve's storage is kept for the format and size.
    Pixels again(shot.size(), 0xCD);
    ASSERT_TRUE(m_Device->CaptureScreenshot(kLeft, kBottom, kWidth, kHeight, again.data()));
    EXPECT_EQ(again, shot);
    // Two captures of one format and size share one temporary; storage made anew for each call
    // would count 2 here.
    EXPECT_EQ(Targets().GetTemporaryCount(), 1u);
    BindBackBuffer();
    m_Device->DestroyRenderSurface(msaa);
}

TEST_P(GLES3Targets, ScreenshotsRefuseColourThatRGBABytesCannotHold)
{
    const struct
    {
        int format;
        const char* name;
        // The result expected of both CaptureScreenshot and ReadbackImage. Where it is false, the
        // refusal must also be in the log.
        bool readable;
    } cases[] = {
        {kRTFormatARGB32, "ARGB32", true},       {kRTFormatRGB565, "RGB565", true},
        {kRTFormatARGB2101010, "ARGB2101010", true}, {kRTFormatR8, "R8", true},
        {kRTFormatARGBHalf, "ARGBHalf", false},  {kRTFormatRFloat, "RFloat", false},
        {kRTFormatDefaultHDR, "DefaultHDR", false}, {kRTFormatRInt, "RInt", false},
        {kRTFormatDepth, "Depth", false},
    };
    int tried = 0;
    for (const auto& c : cases)
    {
        // Formats the driver lacks are skipped, and the count of those tried keeps the test from
        // passing on skips alone: at least 7 of the 9 must have run.
        if (!GetGraphicsCaps().supportsRenderTextureFormat[c.format])
            continue;
        ++tried;
        SCOPED_TRACE(c.name);
        // A new capture for each format, so that a refusal logged for one is not credited to the
        // next.
        testsupport::LogCapture log;
        RenderSurfaceHandle color = MakeColor(1, c.format);
        ASSERT_NE(color, nullptr);
        m_Device->SetRenderTargets(1, &color, nullptr, 0, -1);
        // Different values per channel, about 64, 128 and 191 in eight bits, make exchanged
        // channels visible.
        const float clear[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        m_Device->Clear(kGfxClearColor, clear, 1.0f, 0);
        Pixels shot(kSide * kSide * 4, 0xCD);
        EXPECT_EQ(m_Device->CaptureScreenshot(0, 0, kSide, kSide, shot.data()), c.readable);
        Pixels image(kSide * kSide * 4, 0xCD);
        // The view describes the vector's memory with rows of kSide * 4 bytes, so the readback
        // lands in image itself.
        ImageReference view(kSide, kSide, kSide * 4, TextureFormat::RGBA32, image.data());
        EXPECT_EQ(m_Device->ReadbackImage(view, 0, 0, kSide, kSide, 0, 0), c.readable);
        // One capture spans both calls: a readable format must log no refusal from either, a
        // refused one at least one.
        EXPECT_EQ(log.Contains(kScreenshotRefusal), !c.readable);
        if (c.readable)
        {
            // GL can deliver RGBA bytes for the normalized formats only; float and integer colour
            // need other read types, so there is no oracle for the refused cases.
            const Pixels oracle = ReadFramebuffer(BoundFramebuffer(), 0, 0, kSide, kSide);
            EXPECT_EQ(shot, oracle);
            EXPECT_EQ(image, oracle);
        }
        else
        {
            EXPECT_EQ(shot, Pixels(shot.size(), 0xCD)) << "nothing is written";
        }
        BindBackBuffer();
        m_Device->DestroyRenderSurface(color);
    }
    EXPECT_GE(tried, 7);
}

// The grab's target gets the source's rectangle (4, 2) to (12, 10): from
// the back buffer by a texture copy, from another render texture or a
// multisampled one by blits.
TEST_P(GLES3Targets, GrabsFromEverySourceEqualMesasPixels)
{
    const struct
    {
        const char* name;
        int sourceSamples; // 0: the back buffer
    } cases[] = {{"back buffer", 0}, {"render texture", 1}, {"multisampled render texture", 4}};
    constexpr int kX = 4, kY = 2, kGrab = 8;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderSurfaceHandle source = c.sourceSamples > 0 ? MakeColor(c.sourceSamples) : nullptr;
        if (source != nullptr)
            m_Device->SetRenderTargets(1, &source, nullptr, 0, -1);
        else
            BindBackBuffer();
        DrawGradientAndDiagonal();
        const GLuint bound = BoundFramebuffer();
        // Read before the grab and straight from the source, so the expected pixels do not depend
        // on the device's copy.
        const Pixels oracle = c.sourceSamples > 1 ? MesaResolve(bound, kX, kY, kGrab, kGrab)
                                                  : ReadFramebuffer(bound, kX, kY, kGrab, kGrab);
        // As large as the grabbed rectangle: pixel (0, 0) of the target must equal pixel (4, 2) of
        // the source.
        RenderSurfaceHandle target = MakeColor(1, kRTFormatARGB32, kGrab);
        ASSERT_NE(target, nullptr);
        m_Device->GrabIntoRenderTexture(target, nullptr, kX, kY, kGrab, kGrab);
        EXPECT_EQ(BoundFramebuffer(), bound) << "the source is bound again";
        m_Device->SetRenderTargets(1, &target, nullptr, 0, -1);
        // No flag is set, so the grabbed pixels stay. As in the other tests, a draw or clear comes
        // between SetRenderTargets and the question which framebuffer is bound.
        m_Device->Clear(0, nullptr, 1.0f, 0);
        EXPECT_EQ(ReadFramebuffer(BoundFramebuffer(), 0, 0, kGrab, kGrab), oracle);
        if (c.sourceSamples > 1)
        {
            EXPECT_GT(BlendedReds(oracle), 0);
        }
        BindBackBuffer();
        m_Device->DestroyRenderSurface(target);
        if (source != nullptr)
            m_Device->DestroyRenderSurface(source);
    }
}

TEST_P(GLES3Targets, AGrabIntoAMultisampledSurfaceIsRefused)
{
    testsupport::LogCapture log;
    RenderSurfaceHandle msaa = MakeColor(4);
    ASSERT_NE(msaa, nullptr);
    DrawGradientAndDiagonal();
    const GLuint bound = BoundFramebuffer();
    m_Device->GrabIntoRenderTexture(msaa, nullptr, 0, 0, kSide, kSide);
    EXPECT_TRUE(log.Contains(kGrabRefusal));
    EXPECT_EQ(BoundFramebuffer(), bound);
    // The refusal has to come before any GL call that would fail. An error raised earlier, by
    // making the surface or drawing, would surface here too.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    m_Device->DestroyRenderSurface(msaa);
}

// A depth-only render texture asks for colour without storage: none is
// made, and its depth still completes a framebuffer that draws.
TEST_P(GLES3Targets, ADepthOnlyTargetsColourHasNoStorage)
{
    testsupport::LogCapture log;
    RenderSurfaceHandle color =
        m_Device->CreateRenderColorSurface(TextureID(), kSide, kSide, 1, kTextureDimension2D, kRTFormatARGB32, 0x40);
    RenderSurfaceHandle depth =
        m_Device->CreateRenderDepthSurface(TextureID(), kSide, kSide, 1, kTextureDimension2D, 2, 0);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(static_cast<RenderSurfaceGLES20*>(color)->renderbufferName, 0u);
    EXPECT_FALSE(static_cast<RenderSurfaceGLES20*>(color)->textureID.IsValid());
    m_Device->SetRenderTargets(1, &color, depth, 0, -1);
    // Only depth is cleared, so no colour is passed. The framebuffer is examined after this
    // command has used it.
    m_Device->Clear(kGfxClearDepth, nullptr, 0.5f, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Starts at -1 because GL_NONE is 0: a query that failed and wrote nothing would otherwise
    // look like the expected answer.
    GLint attached = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &attached);
    EXPECT_EQ(attached, GL_NONE);
    EXPECT_FALSE(log.Contains("not complete"));
    BindBackBuffer();
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}

// The one level is 3, and the test names end in "ES3".
INSTANTIATE_TEST_SUITE_P(Level, GLES3Targets, ::testing::Values(3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace GLES3TargetsTests

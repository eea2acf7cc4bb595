/*
 * Drives contexts, drawables and the PNG writer end to end on a display without a window. The
 * fixture starts the display before each test and unbinds the context after it. Presenting cases
 * make a context current, build a view with a GLLayer, give a renderbuffer storage from that
 * layer, present it and check the outcome. Refusals are checked by the return value and, where a
 * message is expected, by capturing stderr. Two cases use a second thread, since EGL's current
 * context belongs to a thread.
 */
#include "Host/OpenGLES/GLChecks.h"
#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Host/OpenGLES/PNGWriter.h"
#include "Host/OpenGLES/tests/GLTestSupport.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <cstdio>
#include <fstream>
#include <future>
#include <thread>

using namespace HostOpenGLES;
using namespace HostOpenGLESTests;

namespace
{
class OpenGLESHeadless : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        ASSERT_TRUE(StartGLDisplay(GLDisplayOptions{}));
        ASSERT_FALSE(IsGLDisplayWindowed());
    }
    void TearDown() override
    {
        // Runs even after a failed ASSERT in a test body, so no context stays current on this
        // thread for the next test.
        GLContext::SetCurrent(nullptr);
        UIKitTest::TearDown();
    }
};

const uint8_t kRed[4] = {255, 0, 0, 255};
const uint8_t kBlue[4] = {0, 0, 255, 255};

// Rows are tightly packed: (15, 7) at width 16 starts at byte (7 * 16 + 15) * 4 = 508. The caller
// must have checked the size of the vector first.
bool PixelIs(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t x, uint32_t y, const uint8_t rgba[4])
{
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    return p[0] == rgba[0] && p[1] == rgba[1] && p[2] == rgba[2] && p[3] == rgba[3];
}

// A texture made in one context serves as the probe: it must exist in members of the same group
// and not in a context outside it.
TEST_F(OpenGLESHeadless, LevelThreeAndLevelTwoContextsShareOneGroup)
{
    std::unique_ptr<GLContext> three = GLContext::Create(3);
    ASSERT_NE(three, nullptr);
    std::unique_ptr<GLContext> two = GLContext::Create(2, three->GetShareGroup());
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(three->GetAPI(), 3);
    EXPECT_EQ(two->GetAPI(), 2);
    EXPECT_EQ(two->GetShareGroup(), three->GetShareGroup());
    std::unique_ptr<GLContext> alone = GLContext::Create(2);
    ASSERT_NE(alone, nullptr);
    EXPECT_NE(alone->GetShareGroup(), three->GetShareGroup());

    ASSERT_TRUE(GLContext::SetCurrent(three.get()));
    EXPECT_EQ(GLContext::GetCurrent(), three.get());
    EXPECT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).find("OpenGL ES 3"),
              std::string::npos);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // glIsTexture answers true only for a name that has been bound once, so generating it would
    // not be enough.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kRed);
    // The commands are completed before another context of the group looks at their result.
    glFinish();

    ASSERT_TRUE(GLContext::SetCurrent(two.get()));
    EXPECT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(GLContext::SetCurrent(alone.get()));
    EXPECT_FALSE(glIsTexture(texture));

    // The first member may go first: the group lives on for the others.
    GLContext::SetCurrent(nullptr);
    three.reset();
    ASSERT_TRUE(GLContext::SetCurrent(two.get()));
    EXPECT_TRUE(glIsTexture(texture));
    // The member that founded the group is gone, so the newcomer has to share with a survivor;
    // seeing the texture proves that it does.
    std::unique_ptr<GLContext> late = GLContext::Create(3, two->GetShareGroup());
    ASSERT_NE(late, nullptr);
    ASSERT_TRUE(GLContext::SetCurrent(late.get()));
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_EQ(GLContext::Create(4), nullptr);
}

TEST_F(OpenGLESHeadless, PresentedDrawableReadsBackTopFirstAndWritesAPNG)
{
    struct Case
    {
        int api;
        DrawableColorFormat format;
    };
    for (const Case& c : {Case{3, DrawableColorFormat::RGBA8}, Case{2, DrawableColorFormat::RGBA8},
                          Case{3, DrawableColorFormat::RGB565}, Case{2, DrawableColorFormat::RGB565}})
    {
        SCOPED_TRACE("level " + std::to_string(c.api) +
                     (c.format == DrawableColorFormat::RGB565 ? " RGB565" : " RGBA8"));
        std::unique_ptr<GLContext> context = GLContext::Create(c.api);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(GLContext::SetCurrent(context.get()));
        // 8 x 6 points at scale 2 give a drawable of 16 x 12 pixels.
        std::unique_ptr<HostUIKit::View> view = MakeGLView({8, 6}, 2.0f, c.format);
        GLLayer& layer = LayerOf(*view);
        EXPECT_EQ(layer.GetDrawableWidth(), 16u);
        EXPECT_EQ(layer.GetDrawableHeight(), 12u);
        EXPECT_TRUE(layer.GetPresentedPixels().empty());

        DrawableFramebuffer target;
        ASSERT_TRUE(target.Create(*context, layer));
        // Red above, blue in GL's bottom four rows.
        ClearTwoBands(16, 12, 4, kRed, kBlue);
        ASSERT_TRUE(context->PresentRenderbuffer());
        EXPECT_EQ(layer.GetPresentCount(), 1u);
        ASSERT_EQ(layer.GetPresentedWidth(), 16u);
        ASSERT_EQ(layer.GetPresentedHeight(), 12u);
        const std::vector<uint8_t>& pixels = layer.GetPresentedPixels();
        ASSERT_EQ(pixels.size(), 16u * 12u * 4u);
        // GL counts rows from the bottom, the kept pixels from the top. Blue fills GL rows 0 to 3,
        // which become rows 8 to 11, so row 7 is the last red one and row 8 the first blue. The
        // colours use only 0 and 255, which RGB565 holds exactly, and its missing alpha reads as
        // 255.
        EXPECT_TRUE(PixelIs(pixels, 16, 0, 0, kRed));
        EXPECT_TRUE(PixelIs(pixels, 16, 15, 7, kRed));
        EXPECT_TRUE(PixelIs(pixels, 16, 0, 8, kBlue));
        EXPECT_TRUE(PixelIs(pixels, 16, 15, 11, kBlue));
        // Presenting leaves the caller's bindings alone.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), target.framebuffer);

        const std::string path = HostUIKitTests::TestFolder() + "/frame.png";
        std::string error;
        ASSERT_TRUE(WriteRGBAPNG(path, 16, 12, pixels, error)) << error;
        uint32_t width = 0, height = 0;
        std::vector<uint8_t> read;
        ASSERT_TRUE(ReadPNG(path, width, height, read));
        EXPECT_EQ(width, 16u);
        EXPECT_EQ(height, 12u);
        EXPECT_EQ(read, pixels);
        target.Destroy();
        std::remove(path.c_str());
    }
}

// Walks one context through states in which presenting or taking storage must fail, with
// successful calls in between to show that a refusal follows from the state and not from an
// earlier failure.
TEST_F(OpenGLESHeadless, PresentRefusesWhatIsNotADrawable)
{
    std::unique_ptr<GLContext> context = GLContext::Create(3);
    ASSERT_NE(context, nullptr);
    std::unique_ptr<HostUIKit::View> view = MakeGLView({4, 4}, 1.0f, DrawableColorFormat::RGBA8);
    GLLayer& layer = LayerOf(*view);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(context->PresentRenderbuffer()); // not current
    EXPECT_FALSE(context->RenderbufferStorageFromDrawable(&layer));
    ASSERT_TRUE(GLContext::SetCurrent(context.get()));
    EXPECT_FALSE(context->RenderbufferStorageFromDrawable(&layer)); // no renderbuffer bound
    GLuint plain = 0;
    glGenRenderbuffers(1, &plain);
    glBindRenderbuffer(GL_RENDERBUFFER, plain);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
    EXPECT_FALSE(context->PresentRenderbuffer()); // storage of its own, no drawable

    // Storage from the layer, then other storage: no longer the drawable.
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(&layer));
    EXPECT_TRUE(context->PresentRenderbuffer());
    // New storage under the same name cuts the tie to the layer, though the renderbuffer stays
    // bound.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 8, 8);
    EXPECT_FALSE(context->PresentRenderbuffer());

    // Detached, or its layer destroyed: nothing to present.
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(&layer));
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(nullptr));
    EXPECT_FALSE(context->PresentRenderbuffer());
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(&layer));
    // The view owns the layer, so this destroys it while the renderbuffer still has the layer's
    // storage; presenting has to notice that rather than use the old pointer.
    view.reset();
    EXPECT_FALSE(context->PresentRenderbuffer());

    // A drawable without pixels cannot take storage.
    std::unique_ptr<HostUIKit::View> empty = MakeGLView({0, 4}, 2.0f, DrawableColorFormat::RGBA8);
    // 0 points times 2 is a width of 0; the renderbuffer is still bound, so the refusal comes from
    // the size.
    EXPECT_FALSE(context->RenderbufferStorageFromDrawable(&LayerOf(*empty)));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("not current"), std::string::npos) << printed;
    EXPECT_NE(printed.find("has no drawable"), std::string::npos) << printed;
    glDeleteRenderbuffers(1, &plain);
}

// A deliberate GL error acts as the detector: glGetError clears what it returns, so whether the
// error is still there after a present shows whether the present asked for it.
TEST_F(OpenGLESHeadless, PresentingANamedRenderbufferAsksGLOnlyWithTheChecksOn)
{
    std::unique_ptr<GLContext> context = GLContext::Create(3);
    ASSERT_NE(context, nullptr);
    std::unique_ptr<HostUIKit::View> view = MakeGLView({4, 4}, 1.0f, DrawableColorFormat::RGBA8);
    GLLayer& layer = LayerOf(*view);
    ASSERT_TRUE(GLContext::SetCurrent(context.get()));
    GLuint drawable = 0, other = 0;
    glGenRenderbuffers(1, &other);
    glGenRenderbuffers(1, &drawable);
    glBindRenderbuffer(GL_RENDERBUFFER, drawable);
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(&layer));

    // An error left pending stays GL's own without the checks: nothing asked for it.
    SetGLChecks(false);
    // 0x1234 is no texture target, so GL records GL_INVALID_ENUM, 0x0500.
    glBindTexture(0x1234, 0);
    EXPECT_TRUE(context->PresentRenderbuffer(drawable));
    EXPECT_EQ(layer.GetPresentCount(), 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));

    // With them, a name that is not the bound renderbuffer is refused and a pending error reported.
    SetGLChecks(true);
    ::testing::internal::CaptureStderr();
    glBindTexture(0x1234, 0);
    // The pending error is reported but does not fail the present.
    EXPECT_TRUE(context->PresentRenderbuffer(drawable));
    EXPECT_FALSE(context->PresentRenderbuffer(other));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    SetGLChecks(false);
    EXPECT_EQ(layer.GetPresentCount(), 2u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_NE(printed.find("OpenGLES error 0x0500 in before PresentRenderbuffer"), std::string::npos) << printed;
    EXPECT_NE(printed.find("is not the bound one"), std::string::npos) << printed;
    glDeleteRenderbuffers(1, &drawable);
    glDeleteRenderbuffers(1, &other);
    ASSERT_TRUE(GLContext::SetCurrent(nullptr));
}

// Also shows that a context current on one thread cannot be taken by another until it is released.
TEST_F(OpenGLESHeadless, CurrentContextIsPerThread)
{
    std::unique_ptr<GLContext> context = GLContext::Create(2);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(GLContext::SetCurrent(context.get()));
    // Both start at the value that would fail, so a thread body that did not set them could not
    // pass.
    bool otherSawNone = false;
    bool otherTookIt = true;
    ::testing::internal::CaptureStderr();
    std::thread([&] {
        otherSawNone = GLContext::GetCurrent() == nullptr;
        otherTookIt = GLContext::SetCurrent(context.get()); // current on the main thread
    }).join();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(otherSawNone);
    EXPECT_FALSE(otherTookIt);
    EXPECT_NE(printed.find("EGL error 0x"), std::string::npos) << printed;
    EXPECT_EQ(GLContext::GetCurrent(), context.get());

    ASSERT_TRUE(GLContext::SetCurrent(nullptr));
    std::thread([&] {
        otherTookIt = GLContext::SetCurrent(context.get());
        // Released before the thread ends, so the context is free for its destruction on the main
        // thread.
        GLContext::SetCurrent(nullptr);
    }).join();
    EXPECT_TRUE(otherTookIt);
}

TEST_F(OpenGLESHeadless, PNGWriterRefusesBadInputAndKeepsTheOldFile)
{
    const std::string path = HostUIKitTests::TestFolder() + "/kept.png";
    std::string error;
    const std::vector<uint8_t> pixel{1, 2, 3, 4};
    ASSERT_TRUE(WriteRGBAPNG(path, 1, 1, pixel, error)) << error;

    struct Case
    {
        const char* name;
        std::string path;
        uint32_t width, height;
        std::vector<uint8_t> pixels;
    };
    // 2 x 2 needs 16 bytes and gets 4; a width of 0 leaves no image. Both aim at the file written
    // above, which must survive the refusals.
    for (const Case& c : {Case{"too few bytes", path, 2, 2, pixel}, Case{"no size", path, 0, 1, {}},
                          Case{"no folder", HostUIKitTests::TestFolder() + "/missing/x.png", 1, 1, pixel}})
    {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(WriteRGBAPNG(c.path, c.width, c.height, c.pixels, error));
        EXPECT_FALSE(error.empty());
    }
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> read;
    ASSERT_TRUE(ReadPNG(path, width, height, read));
    EXPECT_EQ(read, pixel);
    std::remove(path.c_str());
}

// The two promises fix the order: made current on the other thread, destroyed here, then looked at
// there.
TEST_F(OpenGLESHeadless, ContextDestroyedElsewhereIsNoLongerCurrent)
{
    std::unique_ptr<GLContext> context = GLContext::Create(3);
    ASSERT_NE(context, nullptr);
    std::promise<void> madeCurrent, destroyed;
    // Neither null nor a real context, so the null expected at the end has to come from the
    // thread.
    GLContext* seenAfter = reinterpret_cast<GLContext*>(1);
    std::thread other([&] {
        GLContext::SetCurrent(context.get());
        madeCurrent.set_value();
        destroyed.get_future().wait();
        seenAfter = GLContext::GetCurrent();
        GLContext::SetCurrent(nullptr);
    });
    madeCurrent.get_future().wait();
    // EGL puts off the real destruction while the context is current on a thread, so the other
    // thread still releases it afterwards.
    context.reset();
    destroyed.set_value();
    other.join();
    EXPECT_EQ(seenAfter, nullptr);
}

// Stopping the display with a context alive is reported; that context then refuses to become
// current, and can still be destroyed.
TEST_F(OpenGLESHeadless, ContextsOfAStoppedDisplayStopWorkingHarmlessly)
{
    std::unique_ptr<GLContext> old = GLContext::Create(2);
    ASSERT_NE(old, nullptr);
    ::testing::internal::CaptureStderr();
    StopGLDisplay();
    EXPECT_FALSE(IsGLDisplayStarted());
    EXPECT_FALSE(GLContext::SetCurrent(old.get()));
    old.reset();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("still alive"), std::string::npos) << printed;

    ASSERT_TRUE(StartGLDisplay(GLDisplayOptions{}));
    std::unique_ptr<GLContext> fresh = GLContext::Create(3);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(GLContext::SetCurrent(fresh.get()));
}

} // namespace

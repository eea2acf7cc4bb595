// The rendering surface of a display on real GL objects, headless: which
// groups a change of parameters rebuilds, the depth buffer that every
// framebuffer the engine draws into must carry, multisampling, and the
// target drawn over the system framebuffer at present.

#include "Classes/ShellVersionFlags.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/Velto/GlesContext.h"
#include "Classes/Velto/GlesHelper.h"
#include "Classes/Velto/TextureCache.h"
#include "Classes/tests/ShellTestSupport.h"
#include "Host/OpenGLES/GLChecks.h"
#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/OpenGLES/tests/GLTestSupport.h"
#include "Runtime/gfxdevice/GLESExtensionQuery.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxSurfaceEntryPoints.h"
#include "Runtime/platform/ios/gfx/PlatformGfxDevice.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/player/managers/RenderingServicesInterface.h"

#include <GLES3/gl3.h>
// The extension header needs the core one first.
#include <GLES2/gl2ext.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The layer: 32 x 24 points at scale 2, so 64 x 48 pixels.
constexpr float kSystemW = 64.0f;
constexpr float kSystemH = 48.0f;

// The GL object names of a surface at one moment. A test takes one set before a change and one
// after it, and a name that differs means that object was made again. All six have the same type,
// so Names() has to list them in exactly this order: a swap would compile and compare the wrong
// objects.
struct GroupNames
{
    uint32_t systemFB, systemColorRB, targetFB, targetColorRT, msaaFB, depthRB;
};

// The defaults ask for the plainest surface. A render size of -1 by -1 comes out as the system
// size, so Params() on the 64 x 48 layer gives a 64 x 48 target size and no off-screen
// framebuffer. The arguments are positional, so a test that changes a late one spells out those
// before it: Params(-1, -1, 0, true, false) changes nothing but the depth bits.
RenderingSurfaceParams Params(int renderW = -1, int renderH = -1, int samples = 0, bool use32 = true, bool use24 = true,
                              bool cache = false)
{
    RenderingSurfaceParams params;
    params.msaaSampleCount = samples;
    params.renderW = renderW;
    params.renderH = renderH;
    params.use32bitColor = use32;
    params.use24bitDepth = use24;
    params.useCVTextureCache = cache;
    return params;
}

// A test calls MakeSurface for a context of the wanted ES level, then Apply as often as it needs,
// and looks at m_Surface and at GL itself in between. GL queries answer for the current context,
// so the helpers rely on MakeSurface having made the surface's context current.
class GlesSurfaceTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        HostOpenGLES::SetGLChecks(true);
        // A fatal failure here makes gtest skip the test body but still run TearDown, which then
        // finds no view and a surface that was never built.
        ASSERT_TRUE(HostOpenGLES::StartGLDisplay(HostOpenGLES::GLDisplayOptions{}));
        m_View = HostOpenGLESTests::MakeGLView({32.0f, 24.0f}, 2.0f, HostOpenGLES::DrawableColorFormat::RGBA8);
    }

    void TearDown() override
    {
        // The surface goes first, while its context and the view that holds its layer still exist.
        // The view is released last for the same reason.
        DestroyRenderingSurface(&m_Surface);
        HostOpenGLES::GLContext::SetCurrent(nullptr);
        // These flags are globals that InitGLESExtensions fills in for one context. Left set, the
        // answers of a level 3 test would leak into a later test that runs at level 2.
        supportsDiscardFramebuffer = supportsMSAA = supportsPackedDepthStencil = false;
        HostOpenGLES::SetGLChecks(false);
        m_View.reset();
        ShellTest::TearDown();
    }

    void MakeSurface(int level)
    {
        // The surface only points at the layer. The view in m_View keeps it alive, so the view has
        // to outlast every use of the surface.
        m_Surface.layer = &HostOpenGLESTests::LayerOf(*m_View);
        m_Surface.context = HostOpenGLES::GLContext::Create(level);
        // A failed assertion ends this helper and not the test that called it, so the test would
        // go on with a surface that has no context.
        ASSERT_NE(m_Surface.context, nullptr);
        // The context has to be current before InitGLESExtensions, since the extension query finds
        // nothing without one.
        HostOpenGLES::GLContext::SetCurrent(m_Surface.context.get());
        InitGLESExtensions(level);
    }

    // The system size stays 64 x 48 on every call, so a second Apply differs from the first by its
    // parameters alone. A test of a changed system size calls RecreateRenderingSurface itself.
    void Apply(const RenderingSurfaceParams& params) { RecreateRenderingSurface(&m_Surface, params, kSystemW, kSystemH); }

    GroupNames Names() const
    {
        return {m_Surface.systemFB,      m_Surface.systemColorRB, m_Surface.targetFB,
                m_Surface.targetColorRT, m_Surface.msaaFB,        m_Surface.depthRB};
    }

    // The framebuffer the engine draws into, by precedence. With multisampling it is msaaFB even
    // when a target exists, because the target then merely receives the resolved samples. Without
    // it the off-screen target comes next, and the system framebuffer is the last resort.
    GLuint DrawFramebuffer() const
    {
        if (m_Surface.msaaFB != 0)
            return m_Surface.msaaFB;
        return m_Surface.targetFB != 0 ? m_Surface.targetFB : m_Surface.systemFB;
    }

    // The name of the object in one attachment slot, or 0 for an empty slot. The framebuffer stays
    // bound afterwards, so a caller that cares about the binding has to set it again.
    static GLint Attached(GLuint framebuffer, GLenum attachment)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        GLint type = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        // The type is asked first because ES 2 treats a query for the name of an empty slot as an
        // error, which would stay pending and show up in a later check.
        if (type == GL_NONE)
            return 0;
        GLint name = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return name;
    }

    // Leaves the framebuffer bound, like Attached.
    static bool Complete(GLuint framebuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    static GLint RenderbufferParameter(GLuint renderbuffer, GLenum parameter)
    {
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        GLint value = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, parameter, &value);
        return value;
    }

    /// The engine's draw framebuffer holds the shared depth buffer, and the
    /// engine's depth surface names it.
    void ExpectDepthOnDrawFramebuffer()
    {
        ASSERT_NE(m_Surface.depthRB, 0u);
        // A deleted name is no longer a renderbuffer, so this catches a record that still holds
        // the number of a buffer that is gone.
        EXPECT_EQ(glIsRenderbuffer(m_Surface.depthRB), GL_TRUE);
        EXPECT_EQ(Attached(DrawFramebuffer(), GL_DEPTH_ATTACHMENT), static_cast<GLint>(m_Surface.depthRB));
        ASSERT_NE(m_Surface.veltoDepthBuffer, nullptr);
        // The engine reaches the buffer through its own record, not through depthRB, so the two
        // have to agree after every rebuild.
        EXPECT_EQ(m_Surface.veltoDepthBuffer->renderbufferName, m_Surface.depthRB);
        EXPECT_TRUE(Complete(DrawFramebuffer()));
    }

    /// Clears the engine's render target and presents; the pixel read back
    /// from the system framebuffer.
    std::vector<uint8_t> ClearAndResolve(const float rgba[4])
    {
        SetRenderTargetToSurface(&m_Surface);
        // The viewport follows the target and not the system size: with a 16 x 12 target on the 64
        // x 48 layer it is 16 x 12, and the present step does the scaling.
        glViewport(0, 0, static_cast<GLsizei>(m_Surface.targetW), static_cast<GLsizei>(m_Surface.targetH));
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        PreparePresentRenderingSurface(&m_Surface, m_Surface.context.get());
        // Presenting may leave another framebuffer bound, and glReadPixels reads from the bound
        // one, so the system framebuffer is bound explicitly.
        glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.systemFB);
        std::vector<uint8_t> pixel(4);
        // The middle pixel, (32, 24) on the 64 x 48 layer, lies well inside the image, so a target
        // of another size is judged away from its edges.
        glReadPixels(static_cast<GLint>(m_Surface.systemW / 2), static_cast<GLint>(m_Surface.systemH / 2), 1, 1,
                     GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    std::unique_ptr<HostUIKit::View> m_View;
    // Declared after m_View and so destroyed before it, which keeps the layer pointer valid for
    // the whole life of the surface.
    VeltoRenderingSurface m_Surface;
};

TEST_F(GlesSurfaceTest, FirstCreationAtSystemSizeDrawsStraightIntoTheSystemFramebuffer)
{
    MakeSurface(3);
    Apply(Params());
    EXPECT_EQ(m_Surface.systemW, 64u);
    EXPECT_EQ(m_Surface.systemH, 48u);
    EXPECT_EQ(m_Surface.targetW, 64u);
    EXPECT_EQ(m_Surface.targetH, 48u);
    EXPECT_NE(m_Surface.systemFB, 0u);
    EXPECT_EQ(m_Surface.targetFB, 0u);
    EXPECT_EQ(m_Surface.targetColorRT, 0u);
    EXPECT_EQ(m_Surface.msaaFB, 0u);
    EXPECT_EQ(m_Surface.colorFormat, static_cast<uint32_t>(GL_RGBA8_OES));
    EXPECT_EQ(m_Surface.depthFormat, static_cast<uint32_t>(GL_DEPTH24_STENCIL8_OES));
    // With nothing between the engine and the screen there is no second pair to describe: the
    // engine's own colour and depth records already name the system buffers. The separate system
    // pair appears once a target or multisampling comes in between.
    EXPECT_EQ(m_Surface.systemColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.systemDepthBuffer, nullptr);
    ASSERT_NE(m_Surface.veltoColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.veltoColorBuffer->renderbufferName, m_Surface.systemColorRB);
    EXPECT_EQ(m_Surface.veltoColorBuffer->framebufferName, m_Surface.systemFB);
    EXPECT_EQ(Attached(m_Surface.systemFB, GL_COLOR_ATTACHMENT0), static_cast<GLint>(m_Surface.systemColorRB));
    // Packed depth-stencil: one renderbuffer in both slots.
    EXPECT_EQ(Attached(m_Surface.systemFB, GL_STENCIL_ATTACHMENT), static_cast<GLint>(m_Surface.depthRB));
    ExpectDepthOnDrawFramebuffer();
    EXPECT_TRUE(m_Surface.layer->opaque);
    EXPECT_FALSE(m_Surface.layer->retainedBacking);
}

// Which groups each change rebuilds, from a surface with an off-screen target.
struct RebuildCase
{
    // Each flag says whether that group must get new names. A group marked false must keep its old
    // ones, so a needless rebuild fails the test just as a missing one does. The name also becomes
    // part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    RenderingSurfaceParams params;
    bool system;
    bool target;
    bool depth;
};
// gtest finds this by argument-dependent lookup and prints the name in a failure instead of the
// raw bytes of the struct, so it has to stay in the struct's namespace.
void PrintTo(const RebuildCase& change, std::ostream* out)
{
    *out << change.name;
}

class GlesSurfaceRebuildTest : public GlesSurfaceTest, public ::testing::WithParamInterface<RebuildCase>
{
};

TEST_P(GlesSurfaceRebuildTest, RebuildsOnlyTheGroupsTheChangeTouches)
{
    const RebuildCase& change = GetParam();
    MakeSurface(3);
    // Starting at 32 x 24, below the system size, guarantees an off-screen target, so that a
    // change to the target group can be seen at all.
    Apply(Params(32, 24));
    const GroupNames before = Names();
    ASSERT_NE(before.targetFB, 0u);

    Apply(change.params);
    const GroupNames after = Names();
    EXPECT_EQ(after.systemFB != before.systemFB, change.system) << "system framebuffer";
    EXPECT_EQ(after.systemColorRB != before.systemColorRB, change.system) << "system colour";
    EXPECT_EQ(after.targetFB != before.targetFB, change.target) << "target framebuffer";
    EXPECT_EQ(after.depthRB != before.depthRB, change.depth) << "depth buffer";
    // Whatever was rebuilt, the engine still draws with depth.
    ExpectDepthOnDrawFramebuffer();
}

// Depth has to match the size and sample count of what it is attached to, so TargetSize and
// MultisamplingOn renew it with the target. ColourOnly replaces both framebuffers while the depth
// buffer survives, so the old buffer has to be attached again to the new target. DepthOnly is the
// reverse: the framebuffers stay and take a new buffer.
INSTANTIATE_TEST_SUITE_P(
    Changes, GlesSurfaceRebuildTest,
    ::testing::Values(RebuildCase{"Nothing", Params(32, 24), false, false, false},
                      RebuildCase{"TargetSize", Params(40, 30), false, true, true},
                      RebuildCase{"ColourOnly", Params(32, 24, 0, false), true, true, false},
                      RebuildCase{"DepthOnly", Params(32, 24, 0, true, false), false, false, true},
                      RebuildCase{"MultisamplingOn", Params(32, 24, 4), false, true, true}),
    [](const ::testing::TestParamInfo<RebuildCase>& info) { return std::string(info.param.name); });

TEST_F(GlesSurfaceTest, ColourChangeWithoutTargetKeepsDepthOnTheNewSystemFramebuffer)
{
    // The rebuilt system framebuffer took the depth buffer with it; the
    // engine's depth surface must not be left naming a deleted buffer.
    MakeSurface(3);
    Apply(Params());
    // The fourth argument drops 32-bit colour, which turns the system format from RGBA8 to RGB565
    // and leaves size and depth alone.
    Apply(Params(-1, -1, 0, false));
    EXPECT_EQ(m_Surface.targetFB, 0u);
    EXPECT_EQ(m_Surface.colorFormat, static_cast<uint32_t>(GL_RGB565));
    ExpectDepthOnDrawFramebuffer();
}

TEST_F(GlesSurfaceTest, TextureCacheSwitchAttachesDepthToTheNewTarget)
{
    MakeSurface(3);
    // The cache lives on the main display's context, here one of this surface's group.
    const bool oldFlag = iOS50OrNewer;
    iOS50OrNewer = true;
    // The cache's texture is made on the main display's context but attached to a framebuffer of
    // this surface. Texture names cross between contexts only inside one share group, hence the
    // group passed here.
    DisplayManager::Instance().mainDisplay()->surface.context =
        HostOpenGLES::GLContext::Create(3, m_Surface.context->GetShareGroup());
    Apply(Params());
    const GroupNames before = Names();
    // Size, colour and depth are the same as before. The cache alone calls for an off-screen
    // target here, even at the full system size, because the engine has to draw into the cache's
    // texture. The system framebuffer is not touched.
    Apply(Params(-1, -1, 0, true, true, true));
    EXPECT_EQ(m_Surface.systemFB, before.systemFB);
    ASSERT_NE(m_Surface.targetFB, 0u);
    ASSERT_NE(m_Surface.cvTextureCache, nullptr);
    ASSERT_NE(m_Surface.cvPixelBuffer, nullptr);
    EXPECT_EQ(m_Surface.targetColorRT, GetCacheTextureName(m_Surface.cvTextureCacheTexture));
    EXPECT_EQ(m_Surface.targetColorRT, m_Surface.veltoColorBuffer->textureName);
    ExpectDepthOnDrawFramebuffer();

    // Dropping the request has to release the cache as well as the target, and the depth buffer
    // has to end up on the system framebuffer again.
    Apply(Params());
    EXPECT_EQ(m_Surface.targetFB, 0u);
    EXPECT_EQ(m_Surface.cvTextureCache, nullptr);
    ExpectDepthOnDrawFramebuffer();
    iOS50OrNewer = oldFlag;
}

// The flag and the main display's context that the previous test prepares are not set up here. The
// request for a cache still yields an off-screen target at system size, only with an ordinary
// texture behind it.
TEST_F(GlesSurfaceTest, TextureCacheMissingFallsBackToAPlainTarget)
{
    MakeSurface(3);
    ConsoleCapture console;
    Apply(Params(-1, -1, 0, true, true, true));
    EXPECT_EQ(m_Surface.cvTextureCache, nullptr);
    ASSERT_NE(m_Surface.targetFB, 0u);
    EXPECT_EQ(glIsTexture(m_Surface.targetColorRT), GL_TRUE);
    ExpectDepthOnDrawFramebuffer();
}

TEST_F(GlesSurfaceTest, DepthSwitchToSixteenBitsEmptiesTheStencilSlot)
{
    MakeSurface(3);
    Apply(Params());
    ASSERT_EQ(Attached(m_Surface.systemFB, GL_STENCIL_ATTACHMENT), static_cast<GLint>(m_Surface.depthRB));
    // The packed buffer sat in both the depth and the stencil slot. Sixteen-bit depth has no
    // stencil part, so the stencil slot has to be emptied and not just left as it was, or it would
    // still refer to the replaced buffer.
    Apply(Params(-1, -1, 0, true, false));
    EXPECT_EQ(m_Surface.depthFormat, static_cast<uint32_t>(GL_DEPTH_COMPONENT16));
    EXPECT_EQ(Attached(m_Surface.systemFB, GL_STENCIL_ATTACHMENT), 0);
    ExpectDepthOnDrawFramebuffer();
}

TEST_F(GlesSurfaceTest, SystemSizeChangeRebuildsEveryGroupAtTheNewSize)
{
    MakeSurface(3);
    Apply(Params());
    const GroupNames before = Names();
    // Width and height trade places, as they do when a device is rotated. The parameters are the
    // same as before, so the size alone has to trigger the rebuild.
    RecreateRenderingSurface(&m_Surface, Params(), 48.0f, 64.0f);
    EXPECT_NE(m_Surface.systemFB, before.systemFB);
    EXPECT_NE(m_Surface.depthRB, before.depthRB);
    EXPECT_EQ(m_Surface.targetW, 48u);
    EXPECT_EQ(m_Surface.targetH, 64u);
    EXPECT_EQ(RenderbufferParameter(m_Surface.depthRB, GL_RENDERBUFFER_WIDTH), 48);
    ExpectDepthOnDrawFramebuffer();
}

TEST_F(GlesSurfaceTest, TurningTheTargetOffGivesBackTheSystemPair)
{
    MakeSurface(3);
    Apply(Params(32, 24));
    ASSERT_NE(m_Surface.systemColorBuffer, nullptr);
    ASSERT_NE(m_Surface.systemDepthBuffer, nullptr);
    // The system record keeps the layer's width of 64 while the engine's own colour record
    // describes the 32-wide target.
    EXPECT_EQ(m_Surface.systemColorBuffer->width, 64);
    EXPECT_EQ(m_Surface.systemColorBuffer->framebufferName, m_Surface.systemFB);
    EXPECT_EQ(m_Surface.veltoColorBuffer->textureName, m_Surface.targetColorRT);

    // A render size given in full but equal to the system's counts as no target, just like -1 by
    // -1.
    Apply(Params(64, 48));
    EXPECT_EQ(m_Surface.targetFB, 0u);
    EXPECT_EQ(m_Surface.targetColorRT, 0u);
    EXPECT_EQ(m_Surface.systemColorBuffer, nullptr);
    EXPECT_EQ(m_Surface.systemDepthBuffer, nullptr);
    ExpectDepthOnDrawFramebuffer();
}

TEST_F(GlesSurfaceTest, MultisamplingNeedsMoreThanOneSample)
{
    MakeSurface(3);
    Apply(Params(-1, -1, 1));
    // One sample is stored as asked but builds no multisample framebuffer, since there would be
    // nothing to resolve.
    EXPECT_EQ(m_Surface.msaaSamples, 1);
    EXPECT_EQ(m_Surface.msaaFB, 0u);

    Apply(Params(-1, -1, 4));
    EXPECT_EQ(m_Surface.msaaSamples, 4);
    ASSERT_NE(m_Surface.msaaFB, 0u);
    EXPECT_EQ(RenderbufferParameter(m_Surface.msaaColorRB, GL_RENDERBUFFER_SAMPLES), 4);
    // A framebuffer is complete only if its attachments have the same number of samples, so the
    // depth buffer has to be multisampled along with the colour.
    EXPECT_EQ(RenderbufferParameter(m_Surface.depthRB, GL_RENDERBUFFER_SAMPLES), 4);
    EXPECT_EQ(m_Surface.veltoColorBuffer->renderbufferName, m_Surface.msaaColorRB);
    EXPECT_EQ(m_Surface.veltoColorBuffer->samples, 4);
    // The resolve goes to the system framebuffer, which the engine sees as its own pair.
    ASSERT_NE(m_Surface.systemColorBuffer, nullptr);
    ExpectDepthOnDrawFramebuffer();
}

TEST_F(GlesSurfaceTest, LevelTwoWithoutTheMultisampleExtensionStoresNoSamples)
{
    MakeSurface(2);
    if (VeltoGLESQueryExtension("GL_APPLE_framebuffer_multisample"))
        GTEST_SKIP() << "this GL offers multisampling at level 2";
    EXPECT_FALSE(supportsMSAA);
    // At level 2 packed depth and stencil is an extension, so the flag has to follow what this GL
    // reports and cannot be expected to have a fixed value.
    EXPECT_EQ(supportsPackedDepthStencil, VeltoGLESQueryExtension("GL_OES_packed_depth_stencil"));
    Apply(Params(-1, -1, 4));
    // The record keeps what was granted, 0, and not the 4 that was asked for. A later request for
    // 4 therefore has to be reduced in the same way before it is compared, or each one would look
    // like a change and rebuild the surface.
    EXPECT_EQ(m_Surface.msaaSamples, 0);
    EXPECT_EQ(m_Surface.msaaFB, 0u);
    // The same request again is no change at all.
    const GroupNames before = Names();
    Apply(Params(-1, -1, 4));
    EXPECT_EQ(Names().depthRB, before.depthRB);
    ExpectDepthOnDrawFramebuffer();
}

// ES 3 has all three in its core, so no extension has to be present for them.
TEST_F(GlesSurfaceTest, LevelThreeHasEveryCapability)
{
    MakeSurface(3);
    EXPECT_TRUE(supportsDiscardFramebuffer);
    EXPECT_TRUE(supportsMSAA);
    EXPECT_TRUE(supportsPackedDepthStencil);
}

struct PresentCase
{
    const char* name;
    int level;
    RenderingSurfaceParams params;
};
void PrintTo(const PresentCase& present, std::ostream* out)
{
    *out << present.name;
}

class GlesSurfacePresentTest : public GlesSurfaceTest, public ::testing::WithParamInterface<PresentCase>
{
};

TEST_P(GlesSurfacePresentTest, TheEngineColourReachesTheSystemFramebuffer)
{
    MakeSurface(GetParam().level);
    Apply(GetParam().params);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const std::vector<uint8_t> pixel = ClearAndResolve(green);
    // A uniform colour comes through a resolve or a scaling unchanged, so the bytes can be
    // compared exactly: 1.0 becomes 255 and 0.0 becomes 0.
    EXPECT_EQ(pixel, (std::vector<uint8_t>{0, 255, 0, 255}));
    // Discarding left the system colour attached for the present.
    EXPECT_EQ(Attached(m_Surface.systemFB, GL_COLOR_ATTACHMENT0), static_cast<GLint>(m_Surface.systemColorRB));
}

// The cases cover each way from the engine's buffer to the 64 x 48 screen: none in between,
// enlarged from 16 x 12, reduced from 128 x 96, resolved from 4 samples, and resolved and then
// enlarged from 32 x 24. Level 2 is tried on its own because core ES 2 has no framebuffer blit.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, GlesSurfacePresentTest,
    ::testing::Values(PresentCase{"Direct", 3, Params()},
                      PresentCase{"Target", 3, Params(16, 12)},
                      PresentCase{"LargerTarget", 3, Params(128, 96)},
                      PresentCase{"Multisampled", 3, Params(-1, -1, 4)},
                      PresentCase{"MultisampledTarget", 3, Params(32, 24, 4)},
                      PresentCase{"LevelTwoTarget", 2, Params(32, 24)}),
    [](const ::testing::TestParamInfo<PresentCase>& info) { return std::string(info.param.name); });

// Which device the context gets, and that the shell's pair is its back buffer.
struct DeviceChoice
{
    // The level of the context and the renderer expected on it. An ES 3 context can also be made
    // to run the ES 2 device, which is what forceES2 asks for.
    int level;
    bool forceES2;
    int renderer;
};

class GlesSurfaceDeviceTest : public GlesSurfaceTest, public ::testing::WithParamInterface<DeviceChoice>
{
};

TEST_P(GlesSurfaceDeviceTest, TheShellsSurfaceIsTheDevicesBackBuffer)
{
    const DeviceChoice choice = GetParam();
    MakeSurface(choice.level);
    Apply(Params(32, 24));
    ASSERT_NE(m_Surface.targetFB, 0u) << "a render target smaller than the system surface";
    // The render target, level and force flag are all set before the device starts, as the device
    // picks its renderer and its back buffer from them.
    SetRenderTargetToSurface(&m_Surface);
    SetPlatformGLESLevel(choice.level);
    SetPlatformForceGLES2(choice.forceES2);
    ASSERT_TRUE(StartPlatformGfxDevice());
    GfxDevice& device = GetGfxDevice();
    EXPECT_EQ(device.GetRenderer(), choice.renderer);
    EXPECT_TRUE(GetRenderingServices().IsGraphicsDeviceCreated());
    EXPECT_EQ(GetRenderingServices().SupportsLinearRendering(), choice.renderer == kGfxRendererOpenGLES30);
    RenderSurfaceBase* back = device.GetBackBufferColorSurface();
    ASSERT_NE(back, nullptr);
    // 32 is the width of the target. 64 here would mean that the device had taken the system
    // framebuffer for its back buffer.
    EXPECT_EQ(back->width, 32);
    EXPECT_TRUE(back->textureID.IsValid()) << "the shell's texture is reached through an ID";
    EXPECT_EQ(device.GetNativeTextureID(back->textureID), static_cast<intptr_t>(m_Surface.targetColorRT));

    // Unbinding first makes the test strict: the clear can reach the shell's framebuffer only if
    // the device binds it itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    device.BeginFrame();
    device.SetViewport(0, 0, 32, 24);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    device.Clear(kGfxClearColor, green, 1.0f, 0);
    device.EndFrame();
    uint8_t pixel[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.targetFB);
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255) << "the device cleared the shell's own framebuffer";
    // The device, the force flag and the graphics caps are shared by the whole process, so they
    // are put back for the tests that follow. The device stops before TearDown destroys the
    // surface it draws into.
    StopPlatformGfxDevice();
    SetPlatformForceGLES2(false);
    EXPECT_FALSE(IsGfxDeviceCreated());
    ResetGraphicsCapsToNoDevice();
}

INSTANTIATE_TEST_SUITE_P(Devices, GlesSurfaceDeviceTest,
                         ::testing::Values(DeviceChoice{2, false, kGfxRendererOpenGLES20},
                                           DeviceChoice{3, true, kGfxRendererOpenGLES20},
                                           DeviceChoice{3, false, kGfxRendererOpenGLES30}),
                         [](const ::testing::TestParamInfo<DeviceChoice>& info) {
                             // Gives ES2, ES3AsES2 and ES3. The suffix is needed because two of
                             // the cases share level 3 and gtest rejects duplicate names.
                             return "ES" + std::to_string(info.param.level) + (info.param.forceES2 ? "AsES2" : "");
                         });

// On an ES 3 context the shell's surfaces go through the ES 3 device's own
// entries: made again at another size they keep their texture's ID (mapped
// to the new texture), 24-bit depth has its stencil and 16-bit none, and
// setting the render target binds the shell's framebuffer at once, drawing
// into its colour, while the device still clears it at its next draw.
TEST_F(GlesSurfaceTest, OnES3TheShellsSurfacesKeepTheirIDsAndTheirFramebufferIsBoundAtOnce)
{
    MakeSurface(3);
    Apply(Params(32, 24));
    SetRenderTargetToSurface(&m_Surface);
    SetPlatformGLESLevel(3);
    ASSERT_TRUE(StartPlatformGfxDevice());
    GfxDevice& device = GetGfxDevice();
    ASSERT_EQ(device.GetRenderer(), kGfxRendererOpenGLES30);
    ASSERT_NE(m_Surface.veltoColorBuffer, nullptr);
    // Kept by value, because the record it comes from is filled again below and could no longer
    // show what the ID was.
    const TextureID id = m_Surface.veltoColorBuffer->textureID;
    ASSERT_TRUE(id.IsValid());
    EXPECT_TRUE(m_Surface.veltoDepthBuffer->packed);

    // Smaller, with 16-bit depth: the same records, filled again.
    VeltoColorSurface* const color = m_Surface.veltoColorBuffer;
    Apply(Params(16, 12, 0, true, false));
    // The engine may hold on to this pointer, so the record has to be reused in place and not
    // replaced by a new one.
    ASSERT_EQ(m_Surface.veltoColorBuffer, color);
    EXPECT_EQ(color->textureID, id) << "the texture keeps its ID";
    EXPECT_EQ(device.GetNativeTextureID(id), static_cast<intptr_t>(m_Surface.targetColorRT));
    EXPECT_EQ(color->width, 16);
    EXPECT_FALSE(m_Surface.veltoDepthBuffer->packed) << "16 bits of depth hold no stencil";
    EXPECT_EQ(m_Surface.veltoDepthBuffer->format, kDepthFormat16);

    // With framebuffer 0 bound, the query that follows can only find the target if
    // SetRenderTargetToSurface binds it at once, before the device draws anything.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SetRenderTargetToSurface(&m_Surface);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(m_Surface.targetFB)) << "bound when set";
    GLint drawBuffer = 0;
    glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
    EXPECT_EQ(drawBuffer, GL_COLOR_ATTACHMENT0);
    EXPECT_TRUE(Complete(m_Surface.targetFB));

    device.BeginFrame();
    device.SetViewport(0, 0, 16, 12);
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    device.Clear(kGfxClearColor | kGfxClearDepth, red, 1.0f, 0);
    device.EndFrame();
    uint8_t pixel[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.targetFB);
    glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255) << "the device cleared the new target";
    EXPECT_EQ(pixel[1], 0);
    StopPlatformGfxDevice();
    ResetGraphicsCapsToNoDevice();
}

TEST_F(GlesSurfaceTest, TeardownZeroesTheRecordAndDropsTheRenderTarget)
{
    MakeSurface(3);
    Apply(Params(32, 24));
    SetRenderTargetToSurface(&m_Surface);
    ASSERT_EQ(VeltoGetActiveColorSurface(), m_Surface.veltoColorBuffer);
    // TearDown destroys the same surface again, so a second call on an already zeroed record has
    // to be harmless.
    DestroyRenderingSurface(&m_Surface);
    EXPECT_EQ(m_Surface.context, nullptr);
    EXPECT_EQ(m_Surface.systemFB, 0u);
    EXPECT_EQ(m_Surface.veltoColorBuffer, nullptr);
    // The active surfaces are globals that pointed at this surface's records. They have to be
    // cleared with it, or the engine would be left with dangling pointers.
    EXPECT_EQ(VeltoGetActiveColorSurface(), nullptr);
    EXPECT_EQ(VeltoGetActiveDepthSurface(), nullptr);
}

TEST_F(GlesSurfaceTest, ErrorCheckPrintsTheErrorWithItsPlace)
{
    MakeSurface(3);
    ConsoleCapture console;
    // 0x1234 is no texture target, so GL records GL_INVALID_ENUM, which is 0x0500.
    glBindTexture(0x1234, 0);
    CheckGLESError("GlesHelper.cpp", 42);
    // Reading an error clears it, so the second check finds none and prints nothing: the captured
    // text ends with place 42.
    CheckGLESError("GlesHelper.cpp", 43);
    EXPECT_EQ(console.text(), "OpenGLES error 0x0500 in GlesHelper.cpp:42\n");

    // Without the checks nothing asks GL: the error is still pending after the check.
    HostOpenGLES::SetGLChecks(false);
    glBindTexture(0x1234, 0);
    CheckGLESError("GlesHelper.cpp", 44);
    EXPECT_EQ(console.text(), "OpenGLES error 0x0500 in GlesHelper.cpp:42\n");
    // Reading the error here proves that it was still pending, and also removes it so that it does
    // not outlive the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
}

TEST_F(GlesSurfaceTest, ExtensionQueryMatchesWholeNamesOnly)
{
    MakeSurface(2);
    EXPECT_TRUE(VeltoGLESQueryExtension("GL_OES_depth24"));
    // This is a prefix of the name above and the next one is a suffix of it. A plain substring
    // search in the extension list would wrongly accept both.
    EXPECT_FALSE(VeltoGLESQueryExtension("GL_OES_depth"));
    EXPECT_FALSE(VeltoGLESQueryExtension("OES_depth24"));
    EXPECT_FALSE(VeltoGLESQueryExtension(""));
    EXPECT_FALSE(VeltoGLESQueryExtension(nullptr));
    HostOpenGLES::GLContext::SetCurrent(nullptr);
    EXPECT_FALSE(VeltoGLESQueryExtension("GL_OES_depth24"));
}

TEST_F(GlesSurfaceTest, ScopedContextRestoresThePreviousOne)
{
    MakeSurface(3);
    std::unique_ptr<HostOpenGLES::GLContext> other = HostOpenGLES::GLContext::Create(3);
    {
        ScopedEAGLContext scope(other.get());
        EXPECT_EQ(HostOpenGLES::GLContext::GetCurrent(), other.get());
    }
    EXPECT_EQ(HostOpenGLES::GLContext::GetCurrent(), m_Surface.context.get());
    // Every surface operation leaves the caller's context current.
    HostOpenGLES::GLContext::SetCurrent(other.get());
    // The surface has to switch to its own context to build its objects and then switch back,
    // since another context is current when the call is made.
    Apply(Params(32, 24));
    EXPECT_EQ(HostOpenGLES::GLContext::GetCurrent(), other.get());
    HostOpenGLES::GLContext::SetCurrent(m_Surface.context.get());
    DestroyRenderingSurface(&m_Surface);
    // The local context is destroyed at the end of this body, before TearDown runs, so no context
    // is left current here.
    HostOpenGLES::GLContext::SetCurrent(nullptr);
}

TEST_F(GlesSurfaceTest, SurfaceWithoutContextBuildsNothing)
{
    m_Surface.layer = &HostOpenGLESTests::LayerOf(*m_View);
    Apply(Params());
    EXPECT_EQ(m_Surface.systemFB, 0u);
    EXPECT_EQ(m_Surface.depthRB, 0u);
    EXPECT_EQ(m_Surface.veltoColorBuffer, nullptr);
    // There is nothing to check afterwards: the call only has to return without touching GL
    // objects that do not exist.
    PreparePresentRenderingSurface(&m_Surface, nullptr);
}
} // namespace

// The display manager over the screen stand-in: connections follow the
// screens, external displays get their view and surface when the engine
// first asks, resolution requests wait for the next present, and the
// texture-cache helpers.

#include "Classes/ShellVersionFlags.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/Velto/GLView.h"
#include "Classes/Velto/TextureCache.h"
#include "Classes/tests/ShellTestSupport.h"
#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/Window.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/platform/ios/gfx/DisplayListEntryPoints.h"
#include "Runtime/platform/ios/gfx/PlatformCameraHooks.h"
#include "Runtime/platform/ios/gfx/GfxSurfaceEntryPoints.h"

#include <gtest/gtest.h>

namespace
{
// Starts the GL display for each test and keeps iOS50OrNewer as it was, because the texture-cache
// tests at the end overwrite that global flag and would otherwise change what later tests see.
class DisplayManagerTest : public ShellTest
{
protected:
    // The flag is saved last, so a test body can set it freely once this has run.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(HostOpenGLES::StartGLDisplay(HostOpenGLES::GLDisplayOptions{}));
        m_OldFlag = iOS50OrNewer;
    }
    void TearDown() override
    {
        iOS50OrNewer = m_OldFlag;
        ShellTest::TearDown();
    }

    /// An external screen of 200 x 100 points at scale 2.
    static HostUIKit::Screen* ConnectTelevision()
    {
        // 200 x 100 points times scale 2 gives the 400 x 200 pixels the tests below expect. The
        // pointer also serves as the key by which the manager finds the connection.
        return HostUIKit::Screen::Connect({200.0f, 100.0f}, 2.0f, "Television");
    }

    // Has a value from the start because gtest still runs TearDown when the assertion in SetUp
    // stops it before the flag is saved.
    bool m_OldFlag = false;
};

TEST_F(DisplayManagerTest, WithoutExternalScreensOnlyTheMainDisplayIsKnown)
{
    DisplayManager& manager = DisplayManager::Initialize();
    EXPECT_EQ(manager.displayCount(), 1u);
    EXPECT_EQ(DisplayManagerDisplayCount(), 1);
    ASSERT_NE(manager.mainDisplay(), nullptr);
    EXPECT_EQ(manager.mainDisplay()->screen, &HostUIKit::Screen::MainScreen());
    EXPECT_TRUE(IsDisplayAvailable(&HostUIKit::Screen::MainScreen()));
    // The pair of -1 is the state before any resolution request, so no rebuild of the surface is
    // pending either.
    EXPECT_EQ(manager.mainDisplay()->requestedRenderingSize, (HostUIKit::Size{-1.0f, -1.0f}));
    EXPECT_FALSE(manager.mainDisplay()->needRecreateSurface);
}

TEST_F(DisplayManagerTest, SecondInitializeIsAnAssertion)
{
    DisplayManager::Initialize();
    // The death test runs the second call in a child process, so the manager made above survives
    // in this one. The expected text is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(DisplayManager::Initialize(), "\\[DisplayManager Initialize\\] called after creating handler");
}

TEST_F(DisplayManagerTest, MainDisplayViewMustComeFromTheApplicationDelegate)
{
    DisplayManager& manager = DisplayManager::Initialize();
    EXPECT_DEATH(manager.mainDisplay()->createView(true, false), "You MUST use VeltoView subclass as velto view");
}

TEST_F(DisplayManagerTest, ScreensComeAndGoWithTheNotifications)
{
    DisplayManager& manager = DisplayManager::Initialize();
    HostUIKit::Screen* television = ConnectTelevision();
    EXPECT_EQ(manager.displayCount(), 2u);
    ASSERT_TRUE(manager.displayAvailable(television));
    EXPECT_TRUE(ConsumeDisplayListChangedEvent());
    // The vectors compare in order, so this also fixes that the main screen comes first and the
    // new one after it.
    EXPECT_EQ(GetScriptDisplayList(), (std::vector<void*>{&HostUIKit::Screen::MainScreen(), television}));
    // The connection took the screen's preferred mode: its size in pixels.
    EXPECT_EQ(manager.display(television)->screenSize, (HostUIKit::Size{400.0f, 200.0f}));
    EXPECT_EQ(television->overscanCompensation, 2);
    // Cameras count the same displays when they take a target display.
    InstallCameraHooks();
    EXPECT_EQ(GetCameraSetupServices().displayCount(), 2);

    HostUIKit::Screen::Disconnect(television);
    EXPECT_EQ(manager.displayCount(), 1u);
    EXPECT_TRUE(ConsumeDisplayListChangedEvent());
    EXPECT_EQ(GetScriptDisplayList(), (std::vector<void*>{&HostUIKit::Screen::MainScreen()}));
    EXPECT_EQ(GetCameraSetupServices().displayCount(), 1);
    // The installed services outlive the test object, so they are taken out by hand; the fixture's
    // TearDown does not do it.
    SetCameraSetupServices(nullptr);
}

TEST_F(DisplayManagerTest, AskingForAnExternalSizeBuildsItsViewAndSurface)
{
    DisplayManager& manager = DisplayManager::Initialize();
    HostUIKit::Screen* television = ConnectTelevision();
    DisplayConnection* connection = manager.display(television);
    // Connecting alone builds no view. The size query below is what creates the view, the window
    // and the surface, so this check has to come before it.
    ASSERT_EQ(connection->view, nullptr);

    unsigned width = 0;
    unsigned height = 0;
    GetDisplaySurfaceSize(television, &width, &height);
    EXPECT_EQ(width, 400u);
    EXPECT_EQ(height, 200u);
    ASSERT_NE(connection->view, nullptr);
    EXPECT_NE(dynamic_cast<GLView*>(connection->view.get()), nullptr);
    ASSERT_NE(connection->window, nullptr);
    EXPECT_FALSE(connection->window->hidden);
    EXPECT_EQ(connection->window->GetScreen(), television);
    EXPECT_EQ(connection->view->GetSuperview(), connection->window.get());
    EXPECT_NE(connection->surface.systemFB, 0u);
    // No separate target framebuffer exists while the display renders at the screen's own 400 x
    // 200. The next test asks for 100 x 50 and then finds one.
    EXPECT_EQ(connection->surface.targetFB, 0u);
    EXPECT_FALSE(connection->surface.allowScreenshot);

    VeltoColorSurface* color = nullptr;
    VeltoDepthSurface* depth = nullptr;
    GetDisplayRenderingBuffers(television, &color, &depth);
    EXPECT_EQ(color, connection->surface.veltoColorBuffer);
    EXPECT_EQ(depth, connection->surface.veltoDepthBuffer);
    // Both results are optional, so a caller may ask for neither.
    GetDisplayRenderingBuffers(television, nullptr, nullptr);
}

TEST_F(DisplayManagerTest, ExternalResolutionChangesAfterTheNextPresent)
{
    DisplayManager& manager = DisplayManager::Initialize();
    HostUIKit::Screen* television = ConnectTelevision();
    DisplayConnection* connection = manager.display(television);
    SetDisplayRenderingResolution(television, 100, 50);
    // The request leaves the surface at its present 400 pixels and raises the flag; the new size
    // takes effect in presentAllButMain.
    EXPECT_EQ(connection->surface.targetW, 400u);
    EXPECT_TRUE(connection->needRecreateSurface);

    manager.presentAllButMain();
    EXPECT_FALSE(connection->needRecreateSurface);
    EXPECT_EQ(connection->surface.targetW, 100u);
    EXPECT_EQ(connection->surface.targetH, 50u);
    EXPECT_NE(connection->surface.targetFB, 0u);
    EXPECT_EQ(connection->requestedRenderingSize, (HostUIKit::Size{100.0f, 50.0f}));
    // Presenting leaves no context current, so code that issues GL calls afterwards must set its
    // own again.
    EXPECT_EQ(HostOpenGLES::GLContext::GetCurrent(), nullptr);
}

TEST_F(DisplayManagerTest, DisconnectingADisplayNobodyDrewOnTouchesNoRenderTarget)
{
    DisplayManager& manager = DisplayManager::Initialize();
    HostUIKit::Screen* television = ConnectTelevision();
    // Stands for a render target that belongs to no display. The disconnection must compare
    // against the surface going away and leave this one active, not clear whatever is set.
    VeltoColorSurface other;
    VeltoSetRenderTargetGLES(2, &other, nullptr);
    HostUIKit::Screen::Disconnect(television);
    EXPECT_EQ(VeltoGetActiveColorSurface(), &other);
    EXPECT_EQ(manager.displayCount(), 1u);
    // The active target points at a local variable, so it is cleared before that variable goes out
    // of scope.
    VeltoSetRenderTargetGLES(2, nullptr, nullptr);
}

TEST_F(DisplayManagerTest, DisconnectingTheDisplayBeingDrawnOnDropsTheRenderTarget)
{
    DisplayManager& manager = DisplayManager::Initialize();
    HostUIKit::Screen* television = ConnectTelevision();
    DisplayConnection* connection = manager.display(television);
    EnsureDisplaySurface(connection);
    // Framebuffer names belong to a GL context, so the display's own context is made current
    // before its surface becomes the render target.
    HostOpenGLES::GLContext::SetCurrent(connection->surface.context.get());
    SetRenderTargetToSurface(&connection->surface);
    ASSERT_NE(VeltoGetActiveColorSurface(), nullptr);

    HostUIKit::Screen::Disconnect(television);
    // If the active target were kept here, it would point into a surface that went with its
    // connection.
    EXPECT_EQ(VeltoGetActiveColorSurface(), nullptr);
    EXPECT_FALSE(manager.displayAvailable(television));
    // A screen the scripts still hold after it went answers nothing.
    unsigned width = 7;
    // Width starts at 7, so the zero below proves that the call wrote an answer for the unknown
    // screen. The null height shows that one result can be left out here too.
    GetDisplaySurfaceSize(television, &width, nullptr);
    EXPECT_EQ(width, 0u);
}

// With the flag off the helpers answer null or 0 and log nothing, so callers have to check the
// results and not the console.
TEST_F(DisplayManagerTest, TextureCacheIsAbsentBelowSystemFive)
{
    iOS50OrNewer = false;
    ConsoleCapture console;
    EXPECT_FALSE(CanUseTextureCache());
    EXPECT_EQ(CreateTextureCache(), nullptr);
    EXPECT_EQ(CreatePixelBufferForCache(16, 16), nullptr);
    VeltoPixelBuffer* buffer = nullptr;
    EXPECT_EQ(CreateCacheTextureForRendering(nullptr, 16, 16, &buffer), nullptr);
    VeltoCacheTexture texture;
    // A name other than 0 shows that the 0 below comes from the system check and not from the
    // texture.
    texture.name = 5;
    EXPECT_EQ(GetCacheTextureName(&texture), 0u);
    EXPECT_EQ(console.text(), "");
}

// With the flag on, creation is really attempted, and its failure is reported with an error code
// as well as a null result, unlike the silent answer below system five.
TEST_F(DisplayManagerTest, TextureCacheNeedsTheMainDisplaysContext)
{
    iOS50OrNewer = true;
    DisplayManager::Initialize();
    ConsoleCapture console;
    EXPECT_EQ(CreateTextureCache(), nullptr);
    EXPECT_EQ(console.text(), "Error at CVOpenGLESTextureCacheCreate: -6661");
}

TEST_F(DisplayManagerTest, CacheTextureShowsItsPixelBuffer)
{
    iOS50OrNewer = true;
    std::unique_ptr<HostOpenGLES::GLContext> context = HostOpenGLES::GLContext::Create(2);
    ASSERT_NE(context, nullptr);
    HostOpenGLES::GLContext::SetCurrent(context.get());
    // The cache is filled in by hand with the test's own context, which avoids CreateTextureCache
    // and its need for the main display.
    VeltoTextureCache cache;
    cache.context = context.get();
    VeltoPixelBuffer* buffer = CreatePixelBufferForCache(4, 2);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->pixelFormat, kPixelFormat32BGRA);
    // 4 x 2 pixels at 4 bytes each make 32 bytes.
    EXPECT_EQ(buffer->pixels.size(), 32u);

    ConsoleCapture console;
    // Asking for 8 x 8 from a 4 x 2 buffer fails and is logged. The same call with the buffer's
    // own size succeeds just below.
    EXPECT_EQ(CreateTextureFromCache(&cache, buffer, 8, 8, 0x80E1, 0x1908, 0x1401), nullptr);
    EXPECT_EQ(console.text(), "Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6661");
    VeltoCacheTexture* texture = CreateTextureFromCache(&cache, buffer, 4, 2, 0x80E1, 0x1908, 0x1401);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(GetCacheTextureName(texture), 0u);
    // The texture goes before the pixel buffer it shows, and both go while their context is still
    // current.
    ReleaseCacheTexture(texture);
    ReleasePixelBuffer(buffer);
    // The context is destroyed at the end of this scope, so it must stop being the current one
    // first.
    HostOpenGLES::GLContext::SetCurrent(nullptr);
}
} // namespace

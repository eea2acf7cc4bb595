// The windowed path: a real window under Xvfb. The test re-runs this
// program under xvfb-run with only the child case selected, so the rest of
// the program never needs a display.

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Host/OpenGLES/tests/GLTestSupport.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace HostOpenGLES;
using namespace HostOpenGLESTests;

namespace
{
constexpr const char* kChildVariable = "VELTO_GL_WINDOW_CHILD";

using OpenGLESWindow = HostUIKitTests::UIKitTest;

bool HaveProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The window's pixel at (x, y) as X holds it, 0xRRGGBB.
unsigned long WindowPixel(SDL_Window* window, int x, int y)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return ~0ul;
    XSync(info.info.x11.display, False);
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}
} // namespace

TEST_F(OpenGLESWindow, PresentsAFrameIntoARealWindowUnderXvfb)
{
    if (!std::getenv(kChildVariable))
    {
        if (!HaveProgram("xvfb-run"))
            GTEST_SKIP() << "xvfb-run is not installed";
        char self[4096] = {};
        ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
        // The child's leak check is off: the system's D-Bus and X11 GL driver
        // libraries keep a few allocations to the end of the process. Our own
        // code is leak-checked by the headless cases.
        const std::string command = std::string("env ") + kChildVariable +
                                    "=1 SDL_VIDEODRIVER=x11 LSAN_OPTIONS=detect_leaks=0 "
                                    "xvfb-run -a -s '-screen 0 640x480x24' '" +
                                    self + "' --gtest_filter=OpenGLESWindow.* 2>&1";
        FILE* child = popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        std::string output;
        char buffer[512];
        while (size_t got = fread(buffer, 1, sizeof(buffer), child))
            output.append(buffer, got);
        const int status = pclose(child);
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }

    GLDisplayOptions options;
    options.headless = false;
    options.windowWidth = 64;
    options.windowHeight = 48;
    ASSERT_TRUE(StartGLDisplay(options));
    ASSERT_TRUE(IsGLDisplayWindowed());
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(GetGLDisplayWindow());
    ASSERT_NE(sdlWindow, nullptr);

    HostUIKit::Window window({{0, 0}, {32, 24}});
    window.MakeKeyAndVisible();
    ASSERT_EQ(window.GetScreen(), &HostUIKit::Screen::MainScreen());
    struct Case
    {
        int api;
        uint8_t colour[4];
        unsigned long expected;
    };
    for (const Case& c : {Case{3, {0, 255, 0, 255}, 0x00ff00ul}, Case{2, {255, 0, 255, 255}, 0xff00fful}})
    {
        SCOPED_TRACE("level " + std::to_string(c.api));
        std::unique_ptr<GLContext> context = GLContext::Create(c.api);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(GLContext::SetCurrent(context.get()));
        std::unique_ptr<HostUIKit::View> view = MakeGLView({32, 24}, 2.0f, DrawableColorFormat::RGBA8);
        window.AddSubview(view.get());
        DrawableFramebuffer target;
        ASSERT_TRUE(target.Create(*context, LayerOf(*view)));
        ClearTwoBands(64, 48, 0, c.colour, c.colour);
        ASSERT_TRUE(context->PresentRenderbuffer());
        EXPECT_EQ(LayerOf(*view).GetPresentCount(), 1u);
        EXPECT_EQ(WindowPixel(sdlWindow, 10, 10), c.expected);
        EXPECT_EQ(WindowPixel(sdlWindow, 60, 44), c.expected);
        // Still current with its own surface after borrowing the window's.
        EXPECT_EQ(GLContext::GetCurrent(), context.get());
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        target.Destroy();
        GLContext::SetCurrent(nullptr);
    }
    StopGLDisplay();
    EXPECT_FALSE(IsGLDisplayStarted());
}

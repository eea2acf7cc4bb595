#include "Classes/tests/ShellTestSupport.h"

#include "Classes/ShellLifecycleFlags.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/Velto/GlesContext.h"
#include "Host/OpenGLES/GLContext.h"
#include "Runtime/core/utilities/LogReport.h"

#include <mutex>

namespace
{
std::mutex g_CaptureLock;
std::string g_Captured;

int CapturePrint(int, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(g_CaptureLock);
    g_Captured += VFormatString(format, args);
    return 0;
}

void ResetShell()
{
    DisplayManager::DestroyForTests();
    HostOpenGLES::GLContext::SetCurrent(nullptr);
    engineReady = didResignActive = gfxInited = skipPresent = false;
    supportsDiscardFramebuffer = supportsMSAA = supportsPackedDepthStencil = false;
}
} // namespace

void ShellTest::SetUp()
{
    HostUIKitTests::UIKitTest::SetUp();
    ResetShell();
}

void ShellTest::TearDown()
{
    ResetShell();
    HostUIKitTests::UIKitTest::TearDown();
}

ConsoleCapture::ConsoleCapture()
{
    std::lock_guard<std::mutex> lock(g_CaptureLock);
    g_Captured.clear();
    SetPrintHook(CapturePrint);
}

ConsoleCapture::~ConsoleCapture()
{
    SetPrintHook(nullptr);
}

std::string ConsoleCapture::Text() const
{
    std::lock_guard<std::mutex> lock(g_CaptureLock);
    return g_Captured;
}

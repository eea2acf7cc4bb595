/*
 * Puts the display manager, the current GL context and the shell's flags back to their start on
 * both sides of each test, while the base fixture is set up.
 */
#include "Classes/tests/ShellTestSupport.h"

#include "Classes/ShellLifecycleFlags.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/Velto/GlesContext.h"
#include "Host/OpenGLES/GLContext.h"

namespace
{
void ResetShell()
{
    DisplayManager::Destroy();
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

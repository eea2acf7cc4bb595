/*
 * Wraps each screen test in a new screen manager with the screen state reset before and after, and
 * forwards surface reports to the platform entry point.
 */
#include "Runtime/platform/ios/tests/ScreenTestSupport.h"

#include "Runtime/platform/ios/ScreenEntryPoints.h"
#include "Runtime/platform/ios/ScreenState.h"

void ScreenFixture::SetUp()
{
    PlatformServicesFixture::SetUp();
    ResetScreenStateForTests();
    CreateScreenManager();
}

void ScreenFixture::TearDown()
{
    // Undoes SetUp in reverse, with the base fixture last.
    ReleaseScreenManager();
    ScreenManager::SetOrientationSettingsListener(nullptr);
    ResetScreenStateForTests();
    PlatformServicesFixture::TearDown();
}

void ScreenFixture::ReportSurface(unsigned width, unsigned height, int orientation)
{
    VeltoUpdateSurfaceSize(width, height, orientation);
}

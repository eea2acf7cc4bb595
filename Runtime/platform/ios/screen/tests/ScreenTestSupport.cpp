/*
 * Gives each screen test a newly created screen manager between two resets of the screen state,
 * and passes surface reports straight to the platform entry point.
 */
#include "Runtime/platform/ios/screen/tests/ScreenTestSupport.h"

#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenState.h"

void ScreenFixture::SetUp()
{
    PlatformServicesFixture::SetUp();
    ResetScreenStateForTests();
    CreateScreenManager();
}

void ScreenFixture::TearDown()
{
    // The manager goes before the state is reset.
    ReleaseScreenManager();
    ScreenManager::SetOrientationSettingsListener(nullptr);
    ResetScreenStateForTests();
    PlatformServicesFixture::TearDown();
}

void ScreenFixture::ReportSurface(unsigned width, unsigned height, int orientation)
{
    VeltoUpdateSurfaceSize(width, height, orientation);
}

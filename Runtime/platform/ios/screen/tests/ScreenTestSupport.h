#pragma once
// A fresh sandbox and device, a fresh screen state and the one screen manager
// of this platform for every screen test.

#include "Runtime/platform/ios/screen/ScreenManagerIPhone.h"
#include "Runtime/platform/ios/device/tests/PlatformServicesTestSupport.h"

class ScreenFixture : public PlatformServicesFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    static ScreenManager& Screen() { return GetScreenManager(); }
    /// The shell's report of a surface of that size and orientation.
    static void ReportSurface(unsigned width, unsigned height, int orientation);
};

#pragma once
// A fresh sandbox and a device back in its default state for every platform
// services test; every kept answer of the platform layer is forgotten before
// and after.

#include "Host/Foundation/DeviceProfile.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <string>

class PlatformServicesFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The default device with another model, system version and name.
    static void UseDevice(const std::string& model, const char* systemVersion = "8.1", const char* name = "Test Phone");
    /// Forgets what the platform layer kept, as at the next launch.
    static void Relaunch();

    testsupport::TempFolder m_Temp;
    std::string m_OldRoot;
};

#pragma once
// A fresh bundle folder, a chosen device and a clean view system for every
// test of the keyboard, the splash screen and the activity indicator; every
// singleton of them is gone again afterwards.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class ShellUIFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A phone or a pad with the main screen in points, its scale and the system version.
    static void UseDevice(bool pad, float widthPoints, float heightPoints, float scale,
                          const char* systemVersion = "8.1");
    /// Writes the bundle's "Info.json" and makes it read anew.
    void WriteInfo(const nlohmann::json& info);
    /// Writes a PNG of one colour into the bundle folder; its path.
    std::string WriteBundlePNG(const std::string& fileName, uint32_t width, uint32_t height, uint8_t red = 200);

    testsupport::TempFolder m_Temp;
    std::string m_OldBundle;
};

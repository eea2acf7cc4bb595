/*
 * Checks what the device code reports about screen, system and model, and the start-up resolution
 * derived from it. The fixture tests change the host's device profile and then query the device
 * functions. Some values are kept once computed, so a relaunch stands between profile change and
 * query where a fresh value matters. The table tests need no profile and pass model, generation
 * and screen size directly.
 */
#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/device/SystemInformation.h"
#include "Runtime/platform/ios/screen/TargetResolution.h"
#include "Runtime/platform/ios/device/tests/PlatformServicesTestSupport.h"

#include <string>
#include <utility>

namespace
{
using DeviceScreenTest = PlatformServicesFixture;

// Starts from the current profile, so that the fields not set here keep their values.
void UseScreen(float widthPoints, float heightPoints, float scale)
{
    HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
    profile.screenWidthPoints = widthPoints;
    profile.screenHeightPoints = heightPoints;
    profile.scale = scale;
    HostFoundation::SetDeviceProfile(profile);
}

TEST(ScreenDPI, ModelsAndScalesGiveTheirDPI)
{
    // The model counts beyond its family: at scale 1, iPad2,5 has 163 and iPad2,4 has 130. An
    // empty model gets 160 at scale 1, and the null model below gets twice that at scale 2.
    const struct
    {
        const char* model;
        float scale;
        float dpi;
    } cases[] = {
        {"iPad2,5", 1.0f, 163.0f}, {"iPad2,4", 1.0f, 130.0f},  {"iPad3,4", 2.0f, 260.0f}, {"iPad4,4", 2.0f, 260.0f},
        {"iPad1,1", 1.0f, 130.0f}, {"iPad9,9", 2.0f, 260.0f},  {"iPhone7,2", 2.0f, 320.0f},
        {"iPhone7,1", 3.0f, 480.0f}, {"iPod5,1", 2.0f, 320.0f}, {"AppleTV2,1", 1.0f, 160.0f}, {"", 1.0f, 160.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ScreenDPIForModel(c.model, DeviceGenerationFromModel(c.model), c.scale), c.dpi) << c.model;
    EXPECT_FLOAT_EQ(ScreenDPIForModel(nullptr, 0, 2.0f), 320.0f);
}

TEST_F(DeviceScreenTest, TheScreenDPIIsComputedOnceFromTheDevice)
{
    UseDevice("iPad2,5");
    UseScreen(768.0f, 1024.0f, 1.0f);
    EXPECT_FLOAT_EQ(GetScreenDPI(), 163.0f);
    // A fresh computation would give 326 at scale 2.
    UseScreen(768.0f, 1024.0f, 2.0f);
    EXPECT_FLOAT_EQ(GetScreenDPI(), 163.0f) << "kept";

    // A screen without a usable scale counts as scale 1.
    for (float scale : {0.0f, -2.0f})
    {
        UseScreen(320.0f, 480.0f, scale);
        // A kept DPI would be 163 too, so the relaunch is there to have it computed from the
        // unusable scale.
        Relaunch();
        EXPECT_FLOAT_EQ(GetMainScreenScale(), 1.0f) << scale;
        EXPECT_FLOAT_EQ(GetScreenDPI(), 163.0f) << scale;
    }
}

TEST_F(DeviceScreenTest, TheMainScreenSizeIsPointsTimesScale)
{
    int width = 0, height = 0;
    GetMainScreenPixelSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(750, 1334)) << "the default phone";
    UseScreen(414.0f, 736.0f, 3.0f);
    GetMainScreenPixelSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(1242, 2208));
    // The width is beyond what an int holds and reads as 0, while the height is still 480 times 2.
    UseScreen(1e30f, 480.0f, 2.0f);
    GetMainScreenPixelSize(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(0, 960)) << "no screen is that wide";
}

struct TargetCase
{
    int setting;
    int generation;
    int screenWidth, screenHeight;
    int width, height;
};

TEST(TargetResolution, TheSettingPicksTheStartUpResolution)
{
    // Generation 21 stands for the devices without a share of their own: 750 x 1334 at 0.75 is cut
    // to 562 x 1000. Settings 0, 1, 2, 8 and -1 reach the default case, the full screen.
    const TargetCase cases[] = {
        {3, 8, 640, 960, 384, 576},    {3, 7, 768, 1024, 384, 512},  {3, 21, 750, 1334, 562, 1000},
        {4, 8, 640, 960, 512, 768},    {4, 7, 768, 1024, 576, 768},  {4, 21, 750, 1334, 750, 1334},
        {5, 21, 750, 1334, 320, 480},  {6, 7, 768, 1024, 640, 960},  {7, 8, 640, 960, 768, 1024},
        {0, 8, 640, 960, 640, 960},    {1, 21, 750, 1334, 750, 1334}, {2, 21, 750, 1334, 750, 1334},
        {8, 21, 750, 1334, 750, 1334}, {-1, 7, 768, 1024, 768, 1024},
    };
    for (const TargetCase& c : cases)
    {
        // Values that no row expects, so that an output left unwritten fails.
        int width = -7, height = -7;
        TargetResolutionForSetting(c.setting, c.generation, c.screenWidth, c.screenHeight, width, height);
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(c.width, c.height))
            << "setting " << c.setting << " generation " << c.generation;
    }
}

TEST_F(DeviceScreenTest, WithoutPlayerSettingsTheStartUpResolutionIsTheFullScreen)
{
    UseDevice("iPhone3,1");
    UseScreen(320.0f, 480.0f, 2.0f);
    int width = 0, height = 0;
    QueryTargetResolution(width, height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(640, 960));
}

TEST_F(DeviceScreenTest, TheSystemInformationComesFromTheDevice)
{
    // The old text shows that the call replaces the string and does not append to it.
    std::string text = "stale";
    GetOperatingSystem(text);
    EXPECT_EQ(text, "iPhone OS 8.1");

    // Parts the device does not give are empty, never a crash.
    HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
    // Only the version goes missing; the fixed prefix with its trailing space remains.
    profile.systemVersion.reset();
    HostFoundation::SetDeviceProfile(profile);
    Relaunch();
    GetOperatingSystem(text);
    EXPECT_EQ(text, "iPhone OS ");

    GetProcessorType(text);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, "UNKNOWN") << "this host names its architecture";

    // Reset so that the first query starts afresh; the second must then agree with it.
    ResetSystemInformationForTests();
    const int memory = GetPhysicalMemoryMB();
    EXPECT_GT(memory, 0);
    EXPECT_EQ(GetPhysicalMemoryMB(), memory);

    EXPECT_EQ(GetAdvertisingIdentifier(), nullptr);
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());

    const struct
    {
        const char* model;
        bool vibrates;
    } devices[] = {{"iPhone7,2", true}, {"iPad2,5", false}, {"iPod5,1", false}};
    for (const auto& device : devices)
    {
        UseDevice(device.model);
        EXPECT_EQ(SupportsVibration(), device.vibrates) << device.model;
    }
}
} // namespace

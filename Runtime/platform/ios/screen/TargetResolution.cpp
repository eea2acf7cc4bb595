/*
 * Turns the player setting into the start-up rendering size. The query gathers the main screen's
 * pixels, the device generation and the stored setting, and hands them to a table function that
 * depends on its arguments alone, so the table can be checked for any device.
 */
#include "Runtime/platform/ios/screen/TargetResolution.h"

#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"

namespace
{
// The generations whose GPU gets a smaller share of the screen.
constexpr int kGenerationIPhone4 = 8;
constexpr int kGenerationIPad1 = 7;

void Scale(int screenWidth, int screenHeight, float factor, int& width, int& height)
{
    // The cast cuts the fraction: 750 x 1334 at 0.75 is 562.5 x 1000.5 and becomes 562 x 1000.
    width = static_cast<int>(static_cast<float>(screenWidth) * factor);
    height = static_cast<int>(static_cast<float>(screenHeight) * factor);
}
} // namespace

void TargetResolutionForSetting(int setting, int generation, int screenWidth, int screenHeight, int& width,
                                int& height)
{
    switch (setting)
    {
        case 3:
            Scale(screenWidth, screenHeight,
                  generation == kGenerationIPhone4 ? 0.6f : generation == kGenerationIPad1 ? 0.5f : 0.75f, width,
                  height);
            return;
        case 4:
            Scale(screenWidth, screenHeight,
                  generation == kGenerationIPhone4 ? 0.8f : generation == kGenerationIPad1 ? 0.75f : 1.0f, width,
                  height);
            return;
        // The fixed sizes ignore the screen, even where they exceed it: 7 gives 768 x 1024 on a
        // 640 x 960 screen.
        case 5:
            width = 320;
            height = 480;
            return;
        case 6:
            width = 640;
            height = 960;
            return;
        case 7:
            width = 768;
            height = 1024;
            return;
        default:
            width = screenWidth;
            height = screenHeight;
            return;
    }
}

void QueryTargetResolution(int& width, int& height)
{
    int screenWidth = 0;
    int screenHeight = 0;
    GetMainScreenPixelSize(screenWidth, screenHeight);
    TargetResolutionForSetting(VeltoTargetResolution(), GetDeviceGeneration(), screenWidth, screenHeight, width,
                               height);
}

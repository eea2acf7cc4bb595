/*
 * Lists the simulated cameras from scratch on each call, with the number of back cameras taken
 * from the environment. Callers get copies, so changing one list does not affect the next.
 */
#include "Host/AVFoundation/CaptureDevice.h"

#include "Host/Foundation/DeviceProfile.h"

#include <cstdlib>
#include <string>

namespace HostAVFoundation
{
namespace
{
// Rates and durations run in opposite directions: 2 to 30 fps gives a shortest duration of 1/30 s
// and a longest of 1/2 s.
FrameRateRange MakeRange(int minRate, int maxRate)
{
    return FrameRateRange{static_cast<double>(minRate), static_cast<double>(maxRate), MakeMediaTime(1, maxRate),
                          MakeMediaTime(1, minRate)};
}

int BackCameraCount()
{
    const char* value = std::getenv("VELTO_STANDIN_CAMERAS");
    if (value == nullptr || *value == '\0')
        return 1;
    char* end = nullptr;
    const long count = std::strtol(value, &end, 10);
    // Anything but a whole number from 0 to 16 falls back to one camera: "3x" and "17" both give
    // 1.
    return *end == '\0' && count >= 0 && count <= 16 ? static_cast<int>(count) : 1;
}
} // namespace

bool CaptureDevice::RespondsToActiveFrameDurations()
{
    const std::string version = HostFoundation::GetDeviceProfile().systemVersion.value_or("8.1");
    // atoi stops at the first dot, so "8.1" compares as 8.
    return std::atoi(version.c_str()) >= 7;
}

bool IsCaptureDeviceClassAvailable()
{
    return true;
}

std::vector<CaptureDevice> GetVideoCaptureDevices()
{
    std::vector<CaptureDevice> devices;
    const int backCameras = BackCameraCount();
    if (backCameras == 0)
        return devices;
    for (int i = 0; i < backCameras; ++i)
        devices.push_back({"Back Camera", kCaptureDevicePositionBack, {MakeRange(2, 30), MakeRange(2, 60)}, {}, {}});
    devices.push_back({"Front Camera", kCaptureDevicePositionFront, {MakeRange(2, 30)}, {}, {}});
    return devices;
}
} // namespace HostAVFoundation

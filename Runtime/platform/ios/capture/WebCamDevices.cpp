/*
 * Turns the host's capture devices into a list of unique names and answers index and name lookups
 * from it. Each lookup that needs the list enumerates again, so an index fits only the device list
 * of that moment.
 */
#include "Runtime/platform/ios/capture/WebCamDevices.h"

#include "Host/AVFoundation/CaptureDevice.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/capture/BaseWebCamTexture.h"

#include <algorithm>

void EnumerateWebCamDevices(std::vector<WebCamDeviceRecord>& devices)
{
    // Cleared before the availability check, so the early return leaves a reused vector empty.
    devices.clear();
    if (!HostAVFoundation::IsCaptureDeviceClassAvailable())
    {
        ErrorString("Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer");
        return;
    }
    for (const HostAVFoundation::CaptureDevice& device : HostAVFoundation::GetVideoCaptureDevices())
    {
        // Only records already added are compared, so the first device of a name keeps it bare.
        std::string name = device.localizedName;
        // The suffixes accumulate: the third camera of a name is "name 1 2".
        for (int n = 1; std::any_of(devices.begin(), devices.end(),
                                    [&](const WebCamDeviceRecord& record) { return record.name == name; });
             ++n)
            name += FormatString(" %d", n);
        devices.push_back({name, device.position == HostAVFoundation::kCaptureDevicePositionFront ? 1 : 0});
    }
}

int GetWebCamDeviceIndex(const std::string& name)
{
    std::vector<WebCamDeviceRecord> devices;
    EnumerateWebCamDevices(devices);
    // An empty name skips the search and takes index 0, provided there is a camera at all.
    if (!name.empty())
    {
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].name == name)
                return static_cast<int>(i);
        ErrorString("Cannot find webcam device " + name + ".");
        return -1;
    }
    if (devices.empty())
    {
        ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by "
                    "other applications (like Skype).");
        return -1;
    }
    return 0;
}

std::string GetWebCamDeviceName(const BaseWebCamTexture& texture)
{
    // A stored name is returned as it is, without checking that a camera has it.
    if (!texture.GetDeviceName().empty())
        return texture.GetDeviceName();
    std::vector<WebCamDeviceRecord> devices;
    EnumerateWebCamDevices(devices);
    return devices.empty() ? "no camera available." : devices.front().name;
}

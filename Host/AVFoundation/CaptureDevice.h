#pragma once
// The stand-in's video capture devices, listed afresh on every call in
// platform order: the back camera (frame-rate ranges 2-30 and 2-60 fps),
// then the front camera (2-30 fps). $VELTO_STANDIN_CAMERAS adds back cameras
// of the same name for tests: "3" lists three of them before the front one;
// "0" lists none at all. Frames are the pattern of CaptureFrame.h.

#include "Host/AVFoundation/MediaTime.h"

#include <string>
#include <vector>

namespace HostAVFoundation
{
enum CaptureDevicePosition
{
    kCaptureDevicePositionUnspecified = 0,
    kCaptureDevicePositionBack = 1,
    kCaptureDevicePositionFront = 2,
};

struct FrameRateRange
{
    double minFrameRate = 0.0;
    double maxFrameRate = 0.0;
    /// 1 / maxFrameRate and 1 / minFrameRate.
    MediaTime minFrameDuration;
    MediaTime maxFrameDuration;
};

struct CaptureDevice
{
    std::string localizedName;
    int position = kCaptureDevicePositionUnspecified;
    /// The ranges of the active format.
    std::vector<FrameRateRange> frameRateRanges;
    /// What the device runs at once configured; invalid: its default (30 fps).
    MediaTime activeMinFrameDuration;
    MediaTime activeMaxFrameDuration;

    /// The configuration lock; the stand-in's always succeeds.
    bool LockForConfiguration() { return true; }
    void UnlockForConfiguration() {}
    /// Whether the device takes its frame durations itself (systems from 7.0
    /// on, by $VELTO_SYSTEM_VERSION); older ones set the output's minimum.
    static bool RespondsToActiveFrameDurations();
};

/// Whether the platform has the capture-device class at all.
bool IsCaptureDeviceClassAvailable();
/// The video capture devices now.
std::vector<CaptureDevice> GetVideoCaptureDevices();
} // namespace HostAVFoundation

/*
 * Holds the preset table and two nearest-match searches that keep the best index so far and
 * replace it only on a strictly smaller distance, so ties go to the earlier entry.
 */
#include "Runtime/platform/ios/capture/CaptureConfiguration.h"

#include "Host/AVFoundation/CaptureSession.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
const CapturePreset kPresets[] = {
    {192, 144, HostAVFoundation::kCaptureSessionPresetLow},
    {480, 360, HostAVFoundation::kCaptureSessionPresetMedium},
    {640, 480, HostAVFoundation::kCaptureSessionPreset640x480},
    {1280, 720, HostAVFoundation::kCaptureSessionPreset1280x720},
    {1920, 1080, HostAVFoundation::kCaptureSessionPreset1920x1080},
};
} // namespace

const CapturePreset* GetCapturePresets(int& count)
{
    count = static_cast<int>(sizeof(kPresets) / sizeof(kPresets[0]));
    return kPresets;
}

int ChooseCapturePreset(int requestedWidth, const std::function<bool(const char* preset)>& canSetPreset)
{
    int chosen = -1;
    int count = 0;
    const CapturePreset* presets = GetCapturePresets(count);
    for (int i = 0; i < count; ++i)
    {
        if (presets[i].preset == nullptr)
            continue;
        // Widths are compared as long long so the subtraction cannot overflow. For 800 with all
        // presets accepted, the distances 608, 320 and 160 lead to 640 x 480, and 1280 at 480 is
        // not nearer. For 960, 640 and 1280 tie and 640 stays.
        const bool nearer =
            chosen < 0 || std::llabs(static_cast<long long>(requestedWidth) - presets[i].width) <
                              std::llabs(static_cast<long long>(requestedWidth) - presets[chosen].width);
        if (nearer && canSetPreset(presets[i].preset))
            chosen = i;
    }
    return chosen;
}

int ChooseFrameRateRange(int fps, const std::vector<HostAVFoundation::FrameRateRange>& ranges)
{
    int chosen = -1;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        const double wanted = fps;
        // Clamps the rate into the range: 60 against 2 to 30 gives 30, a distance of 30, while 2
        // to 60 gives 60, a distance of 0, and wins.
        const float candidate = static_cast<float>(
            wanted > ranges[i].maxFrameRate ? ranges[i].maxFrameRate
                                            : (wanted > ranges[i].minFrameRate ? wanted : ranges[i].minFrameRate));
        const float distance = std::fabs(static_cast<float>(fps) - candidate);
        if (distance < best)
        {
            chosen = static_cast<int>(i);
            best = distance;
        }
    }
    return chosen;
}

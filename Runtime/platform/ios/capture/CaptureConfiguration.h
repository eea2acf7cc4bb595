#pragma once
// The capture's two choices: the session preset nearest a requested width,
// and the device's frame-rate range nearest a requested rate.

#include "Host/AVFoundation/CaptureDevice.h"

#include <functional>

struct CapturePreset
{
    int width;
    int height;
    /// Null where the platform lacks the preset.
    const char* preset;
};

/// The five presets from 192 x 144 to 1920 x 1080, in that order.
const CapturePreset* GetCapturePresets(int& count);

/// The index of the preset chosen for the width: the first the session
/// takes, then each one strictly nearer in width that it takes; -1 when it
/// takes none.
int ChooseCapturePreset(int requestedWidth, const std::function<bool(const char* preset)>& canSetPreset);

/// The index of the range nearest fps (ties keep the earlier one): a
/// range's candidate is its maximum when fps exceeds it, fps when fps
/// exceeds its minimum, else its minimum. -1 for no ranges.
int ChooseFrameRateRange(int fps, const std::vector<HostAVFoundation::FrameRateRange>& ranges);

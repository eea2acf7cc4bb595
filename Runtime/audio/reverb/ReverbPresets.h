#pragma once
// The 27 built-in reverb presets (0 off, 1 generic ... 26 psychotic) the
// reverb zones and the reverb filter take their values from; 27 is "user".

#include "Host/AudioKit/AudioKit.h"

constexpr int kReverbPresetCount = 27;
constexpr int kReverbPresetUser = 27;

/// The preset's record; `index` must be 0..26.
const AudioKit::ReverbProperties& GetReverbPresetProperties(int index);

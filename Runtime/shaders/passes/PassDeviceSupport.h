#pragma once
// What validating a pass asks of the device: whether it draws passes without
// programs, and which blend features it has. Read from the device's
// capability record; tests may put a record of their own in its place.

namespace Tintora
{
struct PassDeviceSupport
{
    /// Passes without programs are drawn through generated programs.
    bool fixedFunction = true;
    bool blendColorFactors = true;
    bool separateAlphaBlend = true;
    bool blendSubtract = true;
    bool blendMinMax = false;
    bool blendLogicOps = false;
    /// Grab passes need render textures of any size.
    bool npotRenderTextures = false;
    bool renderTextures = false;
};

/// The record in force: the override when one is set, else the device's.
PassDeviceSupport GetPassDeviceSupport();
/// Not owned; null goes back to the device's record.
void SetPassDeviceSupportOverride(const PassDeviceSupport* support);
} // namespace Tintora

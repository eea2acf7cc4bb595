#pragma once
// Stand-in for what the platform tells about the device it runs on: the
// hardware model ("hw.machine"), the interface idiom and the answers of the
// current device object (name, system name and version, the identifier for
// the vendor). The host's own kernel would name a desktop machine, which no
// device table knows, so the profile is a setting: a phone by default,
// environment overrides at start-up, any profile from tests.

#include <optional>
#include <string>

namespace HostFoundation
{
enum class DeviceIdiom { Phone, Pad };

struct DeviceProfile
{
    std::string model;
    DeviceIdiom idiom = DeviceIdiom::Phone;
    // Absent: the device does not answer that question.
    std::optional<std::string> name;
    std::optional<std::string> systemName;
    std::optional<std::string> systemVersion;
    std::optional<std::string> identifierForVendor;
    /// The main screen: its bounds in points in portrait, and pixels per point.
    float screenWidthPoints = 375.0f;
    float screenHeightPoints = 667.0f;
    float scale = 2.0f;
};

/// The profile in force. Until one is set: an iPhone7,2 on "iPhone OS" 8.1,
/// with $VELTO_DEVICE_MODEL, $VELTO_SYSTEM_VERSION and $VELTO_DEVICE_NAME
/// taking the place of model, version and name when they are set, and
/// $VELTO_SCREEN ("WIDTHxHEIGHT@SCALE", points) that of the screen.
DeviceProfile GetDeviceProfile();
void SetDeviceProfile(const DeviceProfile& profile);
/// Back to the default profile.
void ResetDeviceProfile();
} // namespace HostFoundation

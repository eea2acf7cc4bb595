/*
 * Puts the process-wide device settings and the platform layer's kept answers back to defaults
 * around a test. SetUp and TearDown share one reset, so a test neither inherits state nor leaves
 * any behind.
 */
#include "Runtime/platform/ios/device/tests/PlatformServicesTestSupport.h"

#include "Host/Foundation/HostApplication.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/Foundation/NetworkReachability.h"
#include "Host/Foundation/PreferredLanguages.h"
#include "Host/Foundation/SystemSounds.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/platform/ios/input/LocationStore.h"

namespace
{
void ResetDevice()
{
    HostFoundation::ResetDeviceProfile();
    HostFoundation::SetPreferredLanguagesOverride(std::nullopt);
    HostFoundation::ResetDefaultRouteReachability();
    HostFoundation::SetIdleTimerDisabled(false);
    HostFoundation::ResetSystemSoundCounts();
    ResetLocationStoreForTests();
    ResetPlatformServicesForTests();
}
} // namespace

void PlatformServicesFixture::SetUp()
{
    // Read before it is replaced, because TearDown restores the sandbox root from this copy.
    m_OldRoot = HostFoundation::GetSandboxRoot();
    HostFoundation::SetSandboxRoot(m_Temp / "sandbox");
    ResetDevice();
}

void PlatformServicesFixture::TearDown()
{
    ResetDevice();
    HostFoundation::SetSandboxRoot(m_OldRoot);
}

void PlatformServicesFixture::UseDevice(const std::string& model, const char* systemVersion, const char* name)
{
    HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
    profile.model = model;
    // The first four characters decide: "iPad4,1" gives Pad, while "iPhone7,2", "iPod5,1" and
    // texts too short to match give Phone.
    profile.idiom = model.compare(0, 4, "iPad") == 0 ? HostFoundation::DeviceIdiom::Pad : HostFoundation::DeviceIdiom::Phone;
    // Null leaves the field without a value, which differs from an empty text.
    profile.systemVersion = systemVersion ? std::optional<std::string>(systemVersion) : std::nullopt;
    profile.name = name ? std::optional<std::string>(name) : std::nullopt;
    HostFoundation::SetDeviceProfile(profile);
    // Answers kept from the previous device would otherwise hide the new profile.
    Relaunch();
}

void PlatformServicesFixture::Relaunch()
{
    ResetPlatformServicesForTests();
}

#include "Runtime/platform/RegisterPlatform.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/os/PluginMessageDelivery.h"
#include "Runtime/core/os/PreferencesInterface.h"
#include "Runtime/platform/ios/device/IOSPlatformServices.h"
#include "Runtime/platform/ios/prefs/PlayerPrefsStore.h"
#include "Runtime/platform/ios/plugins/PluginMessageQueue.h"

namespace
{
PlayerPrefsStore g_PreferenceStore;

void DeliverQueuedPluginMessages()
{
    GetPluginMessageQueue().DeliverAll();
}

// Before main(): the core's services are asked for by static initialisers
// and by tests that never run the module list.
struct StaticInstaller
{
    StaticInstaller() { InitializePlatform(); }
} g_StaticInstaller;
} // namespace

// The linker keeps this file (and so the installer) in every program that
// links the platform layer; see the layer's CMakeLists.
extern "C" const int VeltoPlatformRegistrationAnchor = 0;

void InitializePlatform()
{
    SetPlatformServices(&GetIOSPlatformServices());
    SetPlatformPreferenceStore(&g_PreferenceStore);
    SetPluginMessageDelivery(&DeliverQueuedPluginMessages);
}

void CleanupPlatform()
{
    SetPluginMessageDelivery(nullptr);
    SetPlatformPreferenceStore(nullptr);
}

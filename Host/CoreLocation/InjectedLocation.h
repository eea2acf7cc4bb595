#pragma once
// The stand-in's shared state: what was injected through LocationInput.h and
// the managers alive, which the injected events go to.

#include "Host/CoreLocation/LocationTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace HostCoreLocation
{
class LocationManager;

/// A live manager and the thread it belongs to.
struct ManagerHandle
{
    LocationManager* manager;
    std::thread::id owner;
};

void RegisterLocationManager(const std::shared_ptr<ManagerHandle>& handle);
void UnregisterLocationManager(const ManagerHandle* handle);

bool InjectedServicesEnabled();
bool InjectedHeadingAvailable();
std::optional<Location> LatestInjectedLocation();
std::optional<Heading> LatestInjectedHeading();

/// Runs `call` with the manager on its own thread: at once when the caller
/// is there and `defer` is false, else through the main run loop; not at all
/// once the manager is gone.
void RunOnManagerThread(const std::weak_ptr<ManagerHandle>& handle, std::function<void(LocationManager&)> call,
                        bool defer);
} // namespace HostCoreLocation

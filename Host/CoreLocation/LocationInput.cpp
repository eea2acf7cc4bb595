/*
 * Keeps one lock-guarded set of injected values and a list of weak handles to the registered
 * managers, and turns each injection into a call on those managers. A fix or heading is stored
 * under the lock, the lock is released, and a copy of the list is walked to pass the call on
 * through RunOnManagerThread. Managers read the stored values back when they start, so a fix
 * injected before a start can still reach them. A failure is delivered without being stored.
 */
#include "Host/CoreLocation/LocationInput.h"

#include "Host/CoreLocation/InjectedLocation.h"
#include "Host/CoreLocation/LocationManager.h"
#include "Host/UIKit/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace HostCoreLocation
{
namespace
{
struct InjectedState
{
    bool servicesEnabled = true;
    bool headingAvailable = true;
    std::optional<Location> latestLocation;
    std::optional<Heading> latestHeading;
};

// Guards both g_State and g_Managers. It is not recursive, and managers take it again through the
// Injected getters, so it has to be released before a manager is called.
std::mutex g_Lock;
InjectedState g_State;
// Never destroyed: a manager may live in another file's static, which the
// exit destroys after this file's, and it unregisters then.
std::vector<std::weak_ptr<ManagerHandle>>& g_Managers = *new std::vector<std::weak_ptr<ManagerHandle>>();

double WallClockSince1970()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::vector<std::weak_ptr<ManagerHandle>> LiveManagers()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Managers;
}

// Delegates may make or destroy managers, so the list is copied first.
void DeliverToEveryManager(const std::function<void(LocationManager&)>& call)
{
    for (const std::weak_ptr<ManagerHandle>& handle : LiveManagers())
        RunOnManagerThread(handle, call, false);
}
} // namespace

void RegisterLocationManager(const std::shared_ptr<ManagerHandle>& handle)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Managers.push_back(handle);
}

void UnregisterLocationManager(const ManagerHandle* handle)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    // Expired entries are swept out along with the one asked for. A manager's destructor gets here
    // while its m_Handle still exists, so its own entry can still be locked and matched by
    // address.
    std::erase_if(g_Managers, [handle](const std::weak_ptr<ManagerHandle>& entry) {
        const std::shared_ptr<ManagerHandle> live = entry.lock();
        return live == nullptr || live.get() == handle;
    });
}

bool InjectedServicesEnabled()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_State.servicesEnabled;
}

bool InjectedHeadingAvailable()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_State.headingAvailable;
}

std::optional<Location> LatestInjectedLocation()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_State.latestLocation;
}

std::optional<Heading> LatestInjectedHeading()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_State.latestHeading;
}

void RunOnManagerThread(const std::weak_ptr<ManagerHandle>& handle, std::function<void(LocationManager&)> call,
                        bool defer)
{
    const std::shared_ptr<ManagerHandle> live = handle.lock();
    if (live == nullptr)
        return;
    if (!defer && live->owner == std::this_thread::get_id())
    {
        call(*live->manager);
        return;
    }
    // The queued call captures the weak handle, not `live`. A strong one would keep the handle
    // lockable after the manager is destroyed, and the call would go through a dangling pointer.
    HostUIKit::RunLoop::Main().PerformOnMainThread([handle, call = std::move(call)] {
        if (const std::shared_ptr<ManagerHandle> stillLive = handle.lock())
            call(*stillLive->manager);
    });
}

void SetLocationServicesEnabled(bool enabled)
{
    {
        // Stored before the delivery, so a delegate that asks for the authorization status from
        // its failure callback already gets Denied.
        std::lock_guard<std::mutex> lock(g_Lock);
        g_State.servicesEnabled = enabled;
    }
    // Taking the permission away fails the updates that run.
    if (!enabled)
        DeliverToEveryManager([](LocationManager& manager) {
            // A manager that updates only its heading is left out here, although ReceiveFailure
            // alone would let the error through.
            if (manager.IsUpdatingLocation())
                manager.ReceiveFailure(LocationError{kLocationErrorDenied});
        });
}

// Only later starts and injections are refused. Managers already updating keep their flag, and the
// latest heading stays stored for a start after the compass is back.
void SetHeadingAvailable(bool available)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    g_State.headingAvailable = available;
}

void InjectLocation(double latitude, double longitude, double altitude, double horizontalAccuracy,
                    double verticalAccuracy)
{
    Location location;
    location.coordinate = Coordinate{latitude, longitude};
    location.altitude = altitude;
    location.horizontalAccuracy = horizontalAccuracy;
    location.verticalAccuracy = verticalAccuracy;
    location.timeIntervalSince1970 = WallClockSince1970();
    {
        // Stored even while services are off. Managers drop the fix then, but a start after
        // services are allowed again reports it.
        std::lock_guard<std::mutex> lock(g_Lock);
        g_State.latestLocation = location;
    }
    DeliverToEveryManager([location](LocationManager& manager) { manager.ReceiveLocation(location); });
}

void InjectHeading(double magneticHeading, double trueHeading, double accuracy, float rawX, float rawY, float rawZ)
{
    Heading heading;
    heading.magneticHeading = magneticHeading;
    heading.trueHeading = trueHeading;
    heading.headingAccuracy = accuracy;
    heading.x = rawX;
    heading.y = rawY;
    heading.z = rawZ;
    heading.timeIntervalSince1970 = WallClockSince1970();
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        // Without a compass the heading is neither stored nor delivered.
        if (!g_State.headingAvailable)
            return;
        g_State.latestHeading = heading;
    }
    DeliverToEveryManager([heading](LocationManager& manager) { manager.ReceiveHeading(heading); });
}

void InjectLocationFailure(int code)
{
    DeliverToEveryManager([code](LocationManager& manager) { manager.ReceiveFailure(LocationError{code}); });
}

void ResetLocationInput()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    // Only the values go back to their defaults. The list stays, because managers still alive rely
    // on their registration, and they are not told of the reset.
    g_State = InjectedState{};
}
} // namespace HostCoreLocation

/*
 * Connects the script location service to the engine's: starting, stopping and the user's
 * permission go to Velto functions, while status and last position are read from stored values.
 * The script object is ignored throughout, so all instances share one service and one last
 * position.
 */
#include "Runtime/bindings/platform/VeltoEngineSensors.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/input/LocationStore.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"

namespace
{
constexpr int kLocationRunning = 2;

MonoBoolean LocationService_get_isEnabledByUser(MonoObject*)
{
    return VeltoLocationEnabledByUser();
}

int LocationService_get_status(MonoObject*)
{
    return GetLocationServiceStatus();
}

void LocationService_get_lastData(MonoObject*, LastLocationRecord* info)
{
    // The message is a hint and not a refusal: no exception is raised, and the record is still
    // filled with whatever GetLastLocation returns.
    if (GetLocationServiceStatus() != kLocationRunning)
        PrintConsole("Location service updates are not enabled. Check Handheld.locationServiceStatus before "
                     "querying last location.\n");
    *info = GetLastLocation();
}

void LocationService_Start(MonoObject*, float desiredAccuracy, float distanceFilter)
{
    // Accuracy comes first, then distance. Both are floats, so the compiler would not notice them
    // swapped.
    VeltoStartLocationService(desiredAccuracy, distanceFilter);
}

void LocationService_Stop(MonoObject*)
{
    VeltoStopLocationService();
}
} // namespace

void RegisterLocationServiceInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.LocationService::get_isEnabledByUser",
              ToInternalCallFunction(&LocationService_get_isEnabledByUser));
    registrar("VeltoEngine.LocationService::get_status", ToInternalCallFunction(&LocationService_get_status));
    registrar("VeltoEngine.LocationService::get_lastData", ToInternalCallFunction(&LocationService_get_lastData));
    registrar("VeltoEngine.LocationService::Start", ToInternalCallFunction(&LocationService_Start));
    registrar("VeltoEngine.LocationService::Stop", ToInternalCallFunction(&LocationService_Stop));
}

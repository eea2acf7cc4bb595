/*
 * Answers the scripts' Compass properties from the last heading record of the platform layer, and
 * passes the on/off switch to the sensor services. Each getter fetches the record separately, so
 * two properties read in a row may belong to different headings if one arrives in between. The
 * managed object is ignored throughout, as the state is shared by all Compass objects.
 */
#include "Runtime/bindings/platform/VeltoEngineSensors.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/platform/ios/input/LocationStore.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"

namespace
{
float Compass_get_magneticHeading(MonoObject*)
{
    return GetLastHeading().magneticHeading;
}

float Compass_get_trueHeading(MonoObject*)
{
    return GetLastHeading().trueHeading;
}

float Compass_get_headingAccuracy(MonoObject*)
{
    return GetLastHeading().headingAccuracy;
}

// Copies the record once, so that x, y and z are taken from the same copy.
void Compass_get_rawVector(MonoObject*, Vector3f* value)
{
    const LastHeadingRecord heading = GetLastHeading();
    *value = Vector3f(heading.rawX, heading.rawY, heading.rawZ);
}

double Compass_get_timestamp(MonoObject*)
{
    return GetLastHeading().timestamp;
}

MonoBoolean Compass_get_enabled(MonoObject*)
{
    // Asks the sensor services; the value last set is not kept here.
    return VeltoCompassIsRunning();
}

void Compass_set_enabled(MonoObject*, MonoBoolean enabled)
{
    VeltoSetCompassEnabled(enabled != 0);
}
} // namespace

void RegisterCompassInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Compass::get_magneticHeading", ToInternalCallFunction(&Compass_get_magneticHeading));
    registrar("VeltoEngine.Compass::get_trueHeading", ToInternalCallFunction(&Compass_get_trueHeading));
    registrar("VeltoEngine.Compass::get_headingAccuracy", ToInternalCallFunction(&Compass_get_headingAccuracy));
    registrar("VeltoEngine.Compass::get_rawVector", ToInternalCallFunction(&Compass_get_rawVector));
    registrar("VeltoEngine.Compass::get_timestamp", ToInternalCallFunction(&Compass_get_timestamp));
    registrar("VeltoEngine.Compass::get_enabled", ToInternalCallFunction(&Compass_get_enabled));
    registrar("VeltoEngine.Compass::set_enabled", ToInternalCallFunction(&Compass_set_enabled));
}

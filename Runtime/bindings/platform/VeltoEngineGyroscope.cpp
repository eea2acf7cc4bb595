/*
 * Answers the script gyroscope's internal calls by passing each one straight to an engine
 * function, with no state or checks of its own. Readings are written through a pointer the script
 * side supplies, while the enabled flag and update interval are plain arguments and results. The
 * leading int is ignored throughout, so the same gyroscope answers whatever value a script passes.
 */
#include "Runtime/bindings/platform/VeltoEngineSensors.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"
#include "Runtime/platform/ios/input/SensorStore.h"

namespace
{
// The pointer is written without a null test, so the caller has to supply storage for a Vector3f.
void Gyroscope_rotationRate_Internal(int, Vector3f* value)
{
    *value = GetGyroRotationRate();
}

void Gyroscope_rotationRateUnbiased_Internal(int, Vector3f* value)
{
    *value = GetGyroRotationRateUnbiased();
}

void Gyroscope_gravity_Internal(int, Vector3f* value)
{
    *value = GetGyroGravity();
}

void Gyroscope_userAcceleration_Internal(int, Vector3f* value)
{
    *value = GetGyroUserAcceleration();
}

// The storage here must be a Quaternionf, not the Vector3f of the other readings.
void Gyroscope_attitude_Internal(int, Quaternionf* value)
{
    *value = GetGyroAttitude();
}

MonoBoolean Gyroscope_getEnabled_Internal(int)
{
    return VeltoGyroIsRunning();
}

void Gyroscope_setEnabled_Internal(int, MonoBoolean enabled)
{
    // MonoBoolean is an integer type, so the comparison turns 1 and 255 alike into true.
    VeltoSetGyroEnabled(enabled != 0);
}

float Gyroscope_getUpdateInterval_Internal(int)
{
    return VeltoGetGyroUpdateInterval();
}

void Gyroscope_setUpdateInterval_Internal(int, float seconds)
{
    // The interval goes on as given, with no clamping here.
    VeltoSetGyroUpdateInterval(seconds);
}
} // namespace

void RegisterGyroscopeInternalCalls(InternalCallRegistrar registrar)
{
    // Mono finds an internal call by its name, so these strings must match the managed
    // declarations exactly, including the _Internal suffix.
    registrar("VeltoEngine.Gyroscope::rotationRate_Internal", ToInternalCallFunction(&Gyroscope_rotationRate_Internal));
    registrar("VeltoEngine.Gyroscope::rotationRateUnbiased_Internal",
              ToInternalCallFunction(&Gyroscope_rotationRateUnbiased_Internal));
    registrar("VeltoEngine.Gyroscope::gravity_Internal", ToInternalCallFunction(&Gyroscope_gravity_Internal));
    registrar("VeltoEngine.Gyroscope::userAcceleration_Internal",
              ToInternalCallFunction(&Gyroscope_userAcceleration_Internal));
    registrar("VeltoEngine.Gyroscope::attitude_Internal", ToInternalCallFunction(&Gyroscope_attitude_Internal));
    registrar("VeltoEngine.Gyroscope::getEnabled_Internal", ToInternalCallFunction(&Gyroscope_getEnabled_Internal));
    registrar("VeltoEngine.Gyroscope::setEnabled_Internal", ToInternalCallFunction(&Gyroscope_setEnabled_Internal));
    registrar("VeltoEngine.Gyroscope::getUpdateInterval_Internal",
              ToInternalCallFunction(&Gyroscope_getUpdateInterval_Internal));
    registrar("VeltoEngine.Gyroscope::setUpdateInterval_Internal",
              ToInternalCallFunction(&Gyroscope_setUpdateInterval_Internal));
}

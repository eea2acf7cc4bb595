#include "Runtime/bindings/platform/VeltoEngineDevice.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/input/LocationStore.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"
#include "Runtime/platform/ios/input/SensorStore.h"
#include "Runtime/platform/ios/input/TouchTable.h"

#include <cstring>

namespace
{
constexpr int kInputLocationRunning = 2;

/// iPhoneTouch: the script touch record without its raw position.
struct iPhoneTouch
{
    SInt32 fingerId;
    Vector2f position;
    Vector2f deltaPosition;
    float deltaTime;
    SInt32 tapCount;
    SInt32 phase;
};
static_assert(sizeof(iPhoneTouch) == 32, "the iPhoneTouch record is 32 bytes");

void iPhoneInput_GetTouch(ScriptingRaise& raise, int index, iPhoneTouch* touch)
{
    std::memset(touch, 0, sizeof(*touch));
    if (index < 0 || index >= TouchTable::GetTouchCount())
    {
        RaiseVeltoException(raise, "Index out of bounds.");
        return;
    }
    ScriptTouch found;
    if (!TouchTable::GetTouch(index, found))
    {
        RaiseVeltoException(raise, "Internal error.");
        return;
    }
    touch->fingerId = found.m_FingerId;
    touch->position = found.m_Position;
    touch->deltaPosition = found.m_PositionDelta;
    touch->deltaTime = found.m_TimeDelta;
    touch->tapCount = found.m_TapCount;
    touch->phase = found.m_Phase;
}

int iPhoneInput_get_touchCount()
{
    return TouchTable::GetTouchCount();
}

MonoBoolean iPhoneInput_get_multiTouchEnabled()
{
    return GetMultiTouchEnabled();
}

void iPhoneInput_set_multiTouchEnabled(MonoBoolean enabled)
{
    SetMultiTouchEnabled(enabled != 0);
}

void iPhoneInput_GetAccelerationEvent(ScriptingRaise& raise, int index, AccelerationEvent* event)
{
    std::memset(event, 0, sizeof(*event));
    // A sample may end the frame's list between the count and the read, which Get reports.
    if (index < 0 || index >= AccelerationStore::GetCount() || !AccelerationStore::Get(index, *event))
        RaiseVeltoException(raise, "Index out of bounds.");
}

int iPhoneInput_get_accelerationEventCount()
{
    return AccelerationStore::GetCount();
}

void iPhoneInput_get_acceleration(Vector3f* acceleration)
{
    *acceleration = AccelerationStore::GetCurrent();
}

int iPhoneInput_get_orientation()
{
    return GetDeviceOrientation();
}

void iPhoneInput_get_lastLocation(LastLocationRecord* location)
{
    if (GetLocationServiceStatus() != kInputLocationRunning)
        PrintConsole("Location service updates are not enabled. Check Handheld.locationServiceStatus before "
                     "querying last location.\n");
    *location = GetLastLocation();
}
} // namespace

void RegisteriPhoneInputInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.iPhoneInput::GetTouch", InternalCall<&iPhoneInput_GetTouch>());
    registrar("VeltoEngine.iPhoneInput::get_touchCount", ToInternalCallFunction(&iPhoneInput_get_touchCount));
    registrar("VeltoEngine.iPhoneInput::get_multiTouchEnabled",
              ToInternalCallFunction(&iPhoneInput_get_multiTouchEnabled));
    registrar("VeltoEngine.iPhoneInput::set_multiTouchEnabled",
              ToInternalCallFunction(&iPhoneInput_set_multiTouchEnabled));
    registrar("VeltoEngine.iPhoneInput::GetAccelerationEvent", InternalCall<&iPhoneInput_GetAccelerationEvent>());
    registrar("VeltoEngine.iPhoneInput::get_accelerationEventCount",
              ToInternalCallFunction(&iPhoneInput_get_accelerationEventCount));
    registrar("VeltoEngine.iPhoneInput::get_acceleration", ToInternalCallFunction(&iPhoneInput_get_acceleration));
    registrar("VeltoEngine.iPhoneInput::get_orientation", ToInternalCallFunction(&iPhoneInput_get_orientation));
    registrar("VeltoEngine.iPhoneInput::get_lastLocation", ToInternalCallFunction(&iPhoneInput_get_lastLocation));
}

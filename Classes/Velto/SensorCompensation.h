#pragma once
// Sensor readings come in the device's axes; scripts want them in the axes
// of the content orientation. These rotate vectors, the attitude and compass
// headings into it while sensor compensation is on (the default).
//
// The motion queue's thread compensates every accelerometer sample, so the
// orientation and the switch are kept atomically: the main view publishes
// its content orientation here whenever it changes, and every thread reads
// the value published last.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

/// An EngineScreenOrientation (Runtime/platform/ScreenManager.h); portrait
/// until the view publishes one.
void SetSensorContentOrientation(int orientation);
int GetSensorContentOrientation();

bool GetSensorCompensation();
void SetSensorCompensation(bool compensate);

/// The vector in the axes of `orientation`: portrait upside down (-x, -y, z),
/// landscape left (-y, x, z), landscape right (y, -x, z); unchanged for any
/// other orientation or when `compensate` is false.
Vector3f CompensateVector(const Vector3f& vector, int orientation, bool compensate);
/// The attitude q as q * r with r the orientation's rotation about z; unchanged
/// for portrait, other values or when `compensate` is false.
Quaternionf RotateAttitude(const Quaternionf& attitude, int orientation, bool compensate);
/// Degrees: (heading + 360 + offset) mod 360 with the offset -180, -270 or
/// -90 of orientations 2, 3, 4 (0 otherwise); unchanged when `compensate` is false.
float CompensateHeading(float heading, int orientation, bool compensate);

/*
 * Carries the managed quaternion calls over to the engine's native math. The handlers read their
 * operands through pointers, hand them to one math routine and write the answer through the
 * trailing pointer or pointers. They keep no state between calls, so their order does not matter
 * once registration has bound them to their managed names. Look rotation is the exception in
 * shape: it has a fallback for a view parallel to up and a logged case for a view without length.
 */
#include "Runtime/bindings/core/VeltoEngineQuaternion.h"

#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/utilities/LogReport.h"

// The handlers dereference managed structs directly as Quaternionf, so padding or an extra member
// would shift the fields scripts see; the build stops instead.
static_assert(sizeof(Quaternionf) == 4 * sizeof(float), "VeltoEngine.Quaternion is four packed floats");

namespace
{
// Limits a blend factor to 0..1: -0.5 gives 0, 0.25 stays, 3 gives 1. NaN fails both comparisons
// and so comes out as 1.
float QuaternionClamp01(float t)
{
    return t < 0.0f ? 0.0f : (t < 1.0f ? t : 1.0f);
}

// Takes degrees and passes half the angle: 90 / 360 is 0.25, times 2 pi is pi/2, times 0.5 is
// pi/4. Floating-point products depend on grouping, so simplifying the expression can change the
// last bits.
void Quaternion_INTERNAL_CALL_AngleAxis(float degrees, const Vector3f* axis, Quaternionf* value)
{
    // In this order, so the half angle is the one scripts have always got.
    const float halfAngle = degrees / 360.0f * 2.0f * kPI * 0.5f;
    *value = AxisHalfAngleToQuaternion(*axis, halfAngle);
}

// Same helper as AngleAxis, but the angle is in radians and follows the axis, so only the halving
// remains.
void Quaternion_INTERNAL_CALL_AxisAngle(const Vector3f* axis, float radians, Quaternionf* value)
{
    *value = AxisHalfAngleToQuaternion(*axis, radians * 0.5f);
}

void Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to, Quaternionf* value)
{
    *value = FromToQuaternion(*from, *to);
}

void Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards, Quaternionf* value)
{
    const Vector3f view = *forward;
    // Gives the zero-view path a defined value to hand back, since that path computes no rotation
    // itself.
    Quaternionf result = Quaternionf::identity;
    if (!LookRotationToQuaternion(view, *upwards, &result))
    {
        const float length = Magnitude(view);
        // Guards the division below, and separates a usable view with an unusable up vector from a
        // view too short to have a direction.
        if (length > Vector3f::epsilon)
        {
            // Up parallel to the view: turn the z axis onto the view instead.
            Matrix3x3f m;
            // The division makes the view unit length: (0, 5, 0) has length 5 and becomes (0, 1,
            // 0). The up vector plays no part in this fallback.
            m.SetFromToRotation(Vector3f::zAxis, view / length);
            MatrixToQuaternion(m, result);
        }
        else
        {
            // The result is written before the report: a log callback may run
            // scripts, and the managed result slot is not touched after that.
            *value = result;
            ReportLogEntry("Look rotation viewing vector is zero", 0, "", 57, kLogModeLog);
            return;
        }
    }
    *value = result;
}

void Quaternion_INTERNAL_CALL_Slerp(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* value)
{
    *value = Slerp(*a, *b, QuaternionClamp01(t));
}

// Passes t through as given, so 1.5 reaches the blend as 1.5, where the clamped call would pass 1.
void Quaternion_INTERNAL_CALL_UnclampedSlerp(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* value)
{
    *value = Slerp(*a, *b, t);
}

void Quaternion_INTERNAL_CALL_Lerp(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* value)
{
    *value = NormalizedLerp(*a, *b, QuaternionClamp01(t));
}

void Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation, Quaternionf* value)
{
    *value = Inverse(*rotation);
}

// The input goes through NormalizeOrIdentity first because scripts can fill the four fields with
// values of any length.
void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation, Vector3f* value)
{
    *value = QuaternionToEuler(NormalizeOrIdentity(*rotation));
}

void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler, Quaternionf* value)
{
    *value = EulerToQuaternion(*euler);
}

void Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf* rotation, Vector3f* axis, float* angle)
{
    // Fills two results, and passes the quaternion on without the normalising step that the Euler
    // conversion applies.
    QuaternionToAxisAngle(*rotation, axis, angle);
}
} // namespace

// The string is the link to the managed method; the C++ compiler cannot check it or the parameter
// list against the managed declaration, so change both sides together.
void RegisterQuaternionInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_AngleAxis",
              ToInternalCallFunction(&Quaternion_INTERNAL_CALL_AngleAxis));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_AxisAngle",
              ToInternalCallFunction(&Quaternion_INTERNAL_CALL_AxisAngle));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_FromToRotation",
              ToInternalCallFunction(&Quaternion_INTERNAL_CALL_FromToRotation));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_LookRotation",
              ToInternalCallFunction(&Quaternion_INTERNAL_CALL_LookRotation));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_Slerp", ToInternalCallFunction(&Quaternion_INTERNAL_CALL_Slerp));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp",
              ToInternalCallFunction(&Quaternion_INTERNAL_CALL_UnclampedSlerp));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_Lerp", ToInternalCallFunction(&Quaternion_INTERNAL_CALL_Lerp));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_Inverse", ToInternalCallFunction(&Quaternion_INTERNAL_CALL_Inverse));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
              ToInternalCallFunction(&Quaternion_INTERNAL_CALL_Internal_ToEulerRad));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
              ToInternalCallFunction(&Quaternion_INTERNAL_CALL_Internal_FromEulerRad));
    registrar("VeltoEngine.Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad",
              ToInternalCallFunction(&Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad));
}

/*
 * Forwards the managed vector calls to the engine's vector math without keeping state. The blend
 * and the turn write to a separate result, while orthonormalising overwrites its inputs.
 */
#include "Runtime/bindings/core/VeltoEngineVector3.h"

#include "Runtime/core/math/Vector3f.h"

static_assert(sizeof(Vector3f) == 3 * sizeof(float), "VeltoEngine.Vector3 is three packed floats");

namespace
{
// Below 0 gives 0 and 1 or above gives 1; NaN fails both tests and gives 1.
float Clamp01(float t)
{
    return t < 0.0f ? 0.0f : (t < 1.0f ? t : 1.0f);
}

void Vector3_INTERNAL_CALL_Slerp(const Vector3f* a, const Vector3f* b, float t, Vector3f* value)
{
    *value = Slerp(*a, *b, Clamp01(t));
}

// Both pointers are input and output, so the script's own vectors change.
void Vector3_INTERNAL_CALL_Internal_OrthoNormalize2(Vector3f* normal, Vector3f* tangent)
{
    OrthoNormalize(normal, tangent);
}

void Vector3_INTERNAL_CALL_Internal_OrthoNormalize3(Vector3f* normal, Vector3f* tangent, Vector3f* binormal)
{
    OrthoNormalize(normal, tangent, binormal);
}

// The angle limit, in radians, and the length limit are separate and are passed on unclamped.
void Vector3_INTERNAL_CALL_RotateTowards(const Vector3f* current, const Vector3f* target, float maxRadiansDelta,
                                         float maxMagnitudeDelta, Vector3f* value)
{
    *value = RotateTowards(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
}
} // namespace

void RegisterVector3InternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Vector3::INTERNAL_CALL_Slerp", ToInternalCallFunction(&Vector3_INTERNAL_CALL_Slerp));
    registrar("VeltoEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize2",
              ToInternalCallFunction(&Vector3_INTERNAL_CALL_Internal_OrthoNormalize2));
    registrar("VeltoEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize3",
              ToInternalCallFunction(&Vector3_INTERNAL_CALL_Internal_OrthoNormalize3));
    registrar("VeltoEngine.Vector3::INTERNAL_CALL_RotateTowards",
              ToInternalCallFunction(&Vector3_INTERNAL_CALL_RotateTowards));
}

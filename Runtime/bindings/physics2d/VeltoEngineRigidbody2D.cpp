// The internal calls of VeltoEngine.Rigidbody2D.

#include "Runtime/bindings/physics2d/Physics2DBindings.h"

#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"

using namespace componentbindings;

namespace
{
// Shared entry step of the hand-written calls below. When self has no body behind it, the failure
// is reported through raise and the result is null, so each caller tests the pointer and leaves
// without touching anything.
Rigidbody2D* SelfRigidbody2D(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Rigidbody2D>(self, raise);
}

// Position arrives by pointer and is read only after the body has been found.
void Rigidbody2D_INTERNAL_CALL_MovePosition(ScriptingRaise& raise, MonoObject* self, const Vector2f* position)
{
    if (Rigidbody2D* body = SelfRigidbody2D(self, raise))
        body->MovePosition(*position);
}

// Takes the angle by value, which is why it needs no pointer although its registered name has the
// same prefix as MovePosition.
void Rigidbody2D_INTERNAL_CALL_MoveRotation(ScriptingRaise& raise, MonoObject* self, float angle)
{
    if (Rigidbody2D* body = SelfRigidbody2D(self, raise))
        body->MoveRotation(angle);
}

// The mode is forwarded as the plain int from the script. It is neither checked nor converted
// here, so its numbers must mean the same on both sides.
void Rigidbody2D_INTERNAL_CALL_AddForce(ScriptingRaise& raise, MonoObject* self, const Vector2f* force, int mode)
{
    if (Rigidbody2D* body = SelfRigidbody2D(self, raise))
        body->AddForce(*force, mode);
}

// Same parameters as AddForce and therefore easy to mix up when registering: the compiler accepts
// either function under either name.
void Rigidbody2D_INTERNAL_CALL_AddRelativeForce(ScriptingRaise& raise, MonoObject* self, const Vector2f* force,
                                                int mode)
{
    if (Rigidbody2D* body = SelfRigidbody2D(self, raise))
        body->AddRelativeForce(*force, mode);
}

// Force comes first and position second. Both are vector pointers, so swapping them would compile
// and push with the wrong values.
void Rigidbody2D_INTERNAL_CALL_AddForceAtPosition(ScriptingRaise& raise, MonoObject* self, const Vector2f* force,
                                                  const Vector2f* position, int mode)
{
    if (Rigidbody2D* body = SelfRigidbody2D(self, raise))
        body->AddForceAtPosition(*force, *position, mode);
}

// Torque in 2D is a single number and goes by value, so this call is registered under its plain
// name without the INTERNAL_CALL_ prefix.
void Rigidbody2D_AddTorque(ScriptingRaise& raise, MonoObject* self, float torque, int mode)
{
    if (Rigidbody2D* body = SelfRigidbody2D(self, raise))
        body->AddTorque(torque, mode);
}

// Written by hand next to its setter instead of using the Get template, as the pair has a
// narrowing rule of its own.
int Rigidbody2D_get_interpolation(ScriptingRaise& raise, MonoObject* self)
{
    const Rigidbody2D* body = SelfRigidbody2D(self, raise);
    // The 0 only fills the return value after a failed lookup; the error itself has already gone
    // to raise.
    return body != nullptr ? body->GetInterpolation() : 0;
}

// Values from 0 to 255 pass unchanged. Larger or negative ones wrap: 257 becomes 1 and -1 becomes
// 255, so the getter need not return the number that was set.
void Rigidbody2D_set_interpolation(ScriptingRaise& raise, MonoObject* self, int mode)
{
    // The stored byte keeps the low 8 bits.
    if (Rigidbody2D* body = SelfRigidbody2D(self, raise))
        body->SetInterpolation(mode & 0xFF);
}

// One body for the six conversions that take a vector and give a vector. The member function is a
// template argument, so each gets its own instance, and it must be const and have exactly this
// signature to fit.
template <Vector2f (Rigidbody2D::*Conversion)(const Vector2f&) const>
void Convert(ScriptingRaise& raise, MonoObject* self, const Vector2f* value, Vector2f* result)
{
    // Result is written only when the body exists. After a failed lookup it keeps what the caller
    // had in it.
    if (const Rigidbody2D* body = SelfRigidbody2D(self, raise))
        *result = (body->*Conversion)(*value);
}
} // namespace

// Simple properties use the shared accessor templates, and only calls with extra arguments or
// special rules use the functions above.
void RegisterRigidbody2DInternalCalls(InternalCallRegistrar registrar)
{
    using R = Rigidbody2D;
// Variadic for the commas inside the template arguments: GetByRef<R, Vector2f, ...> would
// otherwise be taken for several macro arguments.
#define VELTO_RIGIDBODY2D_ICALL(member, ...) registrar("VeltoEngine.Rigidbody2D::" member, __VA_ARGS__)
    // Vector properties go through a pointer and pair the INTERNAL_get_ and INTERNAL_set_ names
    // with GetByRef and SetByRef. Scalars use the plain get_ and set_ names with Get and Set.
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_get_position", InternalCall<&GetByRef<R, Vector2f, &R::GetPosition>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_set_position", InternalCall<&SetByRef<R, Vector2f, &R::SetPosition>>());
    VELTO_RIGIDBODY2D_ICALL("get_rotation", InternalCall<&Get<R, &R::GetRotation>>());
    VELTO_RIGIDBODY2D_ICALL("set_rotation", InternalCall<&Set<R, float, &R::SetRotation>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_MovePosition", InternalCall<&Rigidbody2D_INTERNAL_CALL_MovePosition>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_MoveRotation", InternalCall<&Rigidbody2D_INTERNAL_CALL_MoveRotation>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_get_velocity", InternalCall<&GetByRef<R, Vector2f, &R::GetVelocity>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_set_velocity", InternalCall<&SetByRef<R, Vector2f, &R::SetVelocity>>());
    VELTO_RIGIDBODY2D_ICALL("get_angularVelocity", InternalCall<&Get<R, &R::GetAngularVelocity>>());
    VELTO_RIGIDBODY2D_ICALL("set_angularVelocity", InternalCall<&Set<R, float, &R::SetAngularVelocity>>());
    VELTO_RIGIDBODY2D_ICALL("get_mass", InternalCall<&Get<R, &R::GetMass>>());
    VELTO_RIGIDBODY2D_ICALL("set_mass", InternalCall<&Set<R, float, &R::SetMass>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_get_centerOfMass", InternalCall<&GetByRef<R, Vector2f, &R::GetCenterOfMass>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_set_centerOfMass", InternalCall<&SetByRef<R, Vector2f, &R::SetCenterOfMass>>());
    // Registered without a setter, so scripts can only read it; the centre that can be written is
    // centerOfMass.
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_get_worldCenterOfMass",
                            InternalCall<&GetByRef<R, Vector2f, &R::GetWorldCenterOfMass>>());
    VELTO_RIGIDBODY2D_ICALL("get_inertia", InternalCall<&Get<R, &R::GetInertia>>());
    VELTO_RIGIDBODY2D_ICALL("set_inertia", InternalCall<&Set<R, float, &R::SetInertia>>());
    VELTO_RIGIDBODY2D_ICALL("get_drag", InternalCall<&Get<R, &R::GetDrag>>());
    VELTO_RIGIDBODY2D_ICALL("set_drag", InternalCall<&Set<R, float, &R::SetDrag>>());
    VELTO_RIGIDBODY2D_ICALL("get_angularDrag", InternalCall<&Get<R, &R::GetAngularDrag>>());
    VELTO_RIGIDBODY2D_ICALL("set_angularDrag", InternalCall<&Set<R, float, &R::SetAngularDrag>>());
    VELTO_RIGIDBODY2D_ICALL("get_gravityScale", InternalCall<&Get<R, &R::GetGravityScale>>());
    VELTO_RIGIDBODY2D_ICALL("set_gravityScale", InternalCall<&Set<R, float, &R::SetGravityScale>>());
    VELTO_RIGIDBODY2D_ICALL("get_isKinematic", InternalCall<&Get<R, &R::GetIsKinematic>>());
    // Bool setters need SetBool instead of Set, while their getters share Get with the numbers.
    VELTO_RIGIDBODY2D_ICALL("set_isKinematic", InternalCall<&SetBool<R, &R::SetIsKinematic>>());
    VELTO_RIGIDBODY2D_ICALL("get_fixedAngle", InternalCall<&Get<R, &R::GetFixedAngle>>());
    VELTO_RIGIDBODY2D_ICALL("set_fixedAngle", InternalCall<&SetBool<R, &R::SetFixedAngle>>());
    // State queries without a get_ prefix, yet they are ordinary const reads and fit the same Get
    // template.
    VELTO_RIGIDBODY2D_ICALL("IsSleeping", InternalCall<&Get<R, &R::IsSleeping>>());
    VELTO_RIGIDBODY2D_ICALL("IsAwake", InternalCall<&Get<R, &R::IsAwake>>());
    // Call is for members that take no argument and give no result.
    VELTO_RIGIDBODY2D_ICALL("Sleep", InternalCall<&Call<R, &R::Sleep>>());
    VELTO_RIGIDBODY2D_ICALL("WakeUp", InternalCall<&Call<R, &R::WakeUp>>());
    VELTO_RIGIDBODY2D_ICALL("get_simulated", InternalCall<&Get<R, &R::IsSimulated>>());
    VELTO_RIGIDBODY2D_ICALL("set_simulated", InternalCall<&SetBool<R, &R::SetSimulated>>());
    VELTO_RIGIDBODY2D_ICALL("get_interpolation", InternalCall<&Rigidbody2D_get_interpolation>());
    VELTO_RIGIDBODY2D_ICALL("set_interpolation", InternalCall<&Rigidbody2D_set_interpolation>());
    VELTO_RIGIDBODY2D_ICALL("get_sleepMode", InternalCall<&Get<R, &R::GetSleepMode>>());
    // The mode goes on as a full int, without the 8-bit mask that set_interpolation applies.
    VELTO_RIGIDBODY2D_ICALL("set_sleepMode", InternalCall<&Set<R, int, &R::SetSleepMode>>());
    VELTO_RIGIDBODY2D_ICALL("get_collisionDetectionMode", InternalCall<&Get<R, &R::GetCollisionDetectionMode>>());
    VELTO_RIGIDBODY2D_ICALL("set_collisionDetectionMode", InternalCall<&Set<R, int, &R::SetCollisionDetectionMode>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_AddForce", InternalCall<&Rigidbody2D_INTERNAL_CALL_AddForce>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_AddRelativeForce", InternalCall<&Rigidbody2D_INTERNAL_CALL_AddRelativeForce>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_AddForceAtPosition",
                            InternalCall<&Rigidbody2D_INTERNAL_CALL_AddForceAtPosition>());
    VELTO_RIGIDBODY2D_ICALL("AddTorque", InternalCall<&Rigidbody2D_AddTorque>());
    // The long name is part of the key and must be kept as it stands. Each of these rows differs
    // only in the conversion it names, so a wrong one would compile and return a plausible but
    // different vector.
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetPoint", InternalCall<&Convert<&R::GetPoint>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetRelativePoint",
                            InternalCall<&Convert<&R::GetRelativePoint>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetVector", InternalCall<&Convert<&R::GetVector>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetRelativeVector",
                            InternalCall<&Convert<&R::GetRelativeVector>>());
    // The two velocity queries also take a point and give a vector, so they fit Convert although
    // they do not change coordinates.
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetPointVelocity",
                            InternalCall<&Convert<&R::GetPointVelocity>>());
    VELTO_RIGIDBODY2D_ICALL("INTERNAL_CALL_Rigidbody2D_CUSTOM_INTERNAL_GetRelativePointVelocity",
                            InternalCall<&Convert<&R::GetRelativePointVelocity>>());
#undef VELTO_RIGIDBODY2D_ICALL
}

// The internal calls of VeltoEngine.Rigidbody.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/physics/PhysicsQueryArguments.h"
#include "Runtime/bindings/physics/PhysicsScriptRecords.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/Collider.h"

using namespace componentbindings;

namespace
{
Rigidbody* SelfRigidbody(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Rigidbody>(self, raise);
}

template <void (Rigidbody::*Apply)(const Vector3f&, int)>
void ForceCall(ScriptingRaise& raise, MonoObject* self, const Vector3f* vector, int mode)
{
    if (Rigidbody* body = SelfRigidbody(self, raise))
        (body->*Apply)(*vector, mode);
}

void Rigidbody_SetDensity(ScriptingRaise& raise, MonoObject* self, float density)
{
    if (Rigidbody* body = SelfRigidbody(self, raise))
        body->SetDensity(density);
}

void Rigidbody_AddForceAtPosition(ScriptingRaise& raise, MonoObject* self, const Vector3f* force,
                                  const Vector3f* position, int mode)
{
    if (Rigidbody* body = SelfRigidbody(self, raise))
        body->AddForceAtPosition(*force, *position, mode);
}

void Rigidbody_AddExplosionForce(ScriptingRaise& raise, MonoObject* self, float force, const Vector3f* position,
                                 float radius, float upwardsModifier, int mode)
{
    if (Rigidbody* body = SelfRigidbody(self, raise))
        body->AddExplosionForce(force, *position, radius, upwardsModifier, mode);
}

Vector3f Rigidbody_ClosestPointOnBounds(ScriptingRaise& raise, MonoObject* self, const Vector3f* position)
{
    float squaredDistance = 0.0f;
    const Rigidbody* body = SelfRigidbody(self, raise);
    return body != nullptr ? body->ClosestPointOnBounds(*position, squaredDistance) : Vector3f(0.0f, 0.0f, 0.0f);
}

template <Vector3f (Rigidbody::*Query)(const Vector3f&) const>
Vector3f PointQuery(ScriptingRaise& raise, MonoObject* self, const Vector3f* point)
{
    const Rigidbody* body = SelfRigidbody(self, raise);
    return body != nullptr ? (body->*Query)(*point) : Vector3f(0.0f, 0.0f, 0.0f);
}

template <class Value, void (Rigidbody::*Move)(const Value&)>
void MoveCall(ScriptingRaise& raise, MonoObject* self, const Value* value)
{
    if (Rigidbody* body = SelfRigidbody(self, raise))
        (body->*Move)(*value);
}

template <void (Rigidbody::*Method)()>
void StaticCall(ScriptingRaise& raise, MonoObject* self)
{
    if (Rigidbody* body = SelfRigidbody(self, raise))
        (body->*Method)();
}

MonoBoolean Rigidbody_IsSleeping(ScriptingRaise& raise, MonoObject* self)
{
    const Rigidbody* body = SelfRigidbody(self, raise);
    return body != nullptr && body->IsSleeping() ? 1 : 0;
}

void Rigidbody_set_interpolation(ScriptingRaise& raise, MonoObject* self, int mode)
{
    if (Rigidbody* body = SelfRigidbody(self, raise))
        body->SetInterpolation(mode & 0xFF);
}
MonoBoolean Rigidbody_SweepTest(ScriptingRaise& raise, MonoObject* self, const Vector3f* direction, void* hitRecord,
                                float distance)
{
    ClearRaycastHitCollider(hitRecord);
    const Rigidbody* body = SelfRigidbody(self, raise);
    Vector3f unit;
    if (body == nullptr || !NormalizeCastDirection(*direction, unit))
        return 0;
    RaycastHit hit;
    if (!body->SweepTest(unit, distance, hit))
        return 0;
    StoreRaycastHit(hitRecord, hit, hit.collider != nullptr ? ObjectToScriptingObject(hit.collider) : nullptr);
    return 1;
}

MonoArray* Rigidbody_SweepTestAll(ScriptingRaise& raise, MonoObject* self, const Vector3f* direction, float distance)
{
    const Rigidbody* body = SelfRigidbody(self, raise);
    Vector3f unit;
    if (body == nullptr)
        return nullptr;
    if (!NormalizeCastDirection(*direction, unit))
        return CreateRaycastHitArray(dynamic_array<RaycastHit>());
    return CreateRaycastHitArray(body->SweepTestAll(unit, distance));
}
} // namespace

void RegisterRigidbodyInternalCalls(InternalCallRegistrar registrar)
{
    using R = Rigidbody;
#define VELTO_RIGIDBODY_ICALL(member, ...) registrar("VeltoEngine.Rigidbody::" member, __VA_ARGS__)
    VELTO_RIGIDBODY_ICALL("INTERNAL_get_velocity", InternalCall<&GetByRef<R, Vector3f, &R::GetVelocity>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_set_velocity", InternalCall<&SetByRef<R, Vector3f, &R::SetVelocity>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_get_angularVelocity",
                          InternalCall<&GetByRef<R, Vector3f, &R::GetAngularVelocity>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_set_angularVelocity",
                          InternalCall<&SetByRef<R, Vector3f, &R::SetAngularVelocity>>());
    VELTO_RIGIDBODY_ICALL("get_drag", InternalCall<&Get<R, &R::GetDrag>>());
    VELTO_RIGIDBODY_ICALL("set_drag", InternalCall<&Set<R, float, &R::SetDrag>>());
    VELTO_RIGIDBODY_ICALL("get_angularDrag", InternalCall<&Get<R, &R::GetAngularDrag>>());
    VELTO_RIGIDBODY_ICALL("set_angularDrag", InternalCall<&Set<R, float, &R::SetAngularDrag>>());
    VELTO_RIGIDBODY_ICALL("get_mass", InternalCall<&Get<R, &R::GetMass>>());
    VELTO_RIGIDBODY_ICALL("set_mass", InternalCall<&Set<R, float, &R::SetMass>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_SetDensity", InternalCall<&Rigidbody_SetDensity>());
    VELTO_RIGIDBODY_ICALL("get_useGravity", InternalCall<&Get<R, &R::GetUseGravity>>());
    VELTO_RIGIDBODY_ICALL("set_useGravity", InternalCall<&SetBool<R, &R::SetUseGravity>>());
    VELTO_RIGIDBODY_ICALL("get_isKinematic", InternalCall<&Get<R, &R::GetIsKinematic>>());
    VELTO_RIGIDBODY_ICALL("set_isKinematic", InternalCall<&SetBool<R, &R::SetIsKinematic>>());
    VELTO_RIGIDBODY_ICALL("get_freezeRotation", InternalCall<&Get<R, &R::GetFreezeRotation>>());
    VELTO_RIGIDBODY_ICALL("set_freezeRotation", InternalCall<&SetBool<R, &R::SetFreezeRotation>>());
    VELTO_RIGIDBODY_ICALL("get_constraints", InternalCall<&Get<R, &R::GetConstraints>>());
    VELTO_RIGIDBODY_ICALL("set_constraints", InternalCall<&Set<R, int, &R::SetConstraints>>());
    VELTO_RIGIDBODY_ICALL("get_collisionDetectionMode", InternalCall<&Get<R, &R::GetCollisionDetectionMode>>());
    VELTO_RIGIDBODY_ICALL("set_collisionDetectionMode",
                          InternalCall<&Set<R, int, &R::SetCollisionDetectionMode>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_AddForce", InternalCall<&ForceCall<&R::AddForce>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_AddRelativeForce", InternalCall<&ForceCall<&R::AddRelativeForce>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_AddTorque", InternalCall<&ForceCall<&R::AddTorque>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_AddRelativeTorque", InternalCall<&ForceCall<&R::AddRelativeTorque>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_AddForceAtPosition", InternalCall<&Rigidbody_AddForceAtPosition>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_AddExplosionForce", InternalCall<&Rigidbody_AddExplosionForce>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_SweepTest", InternalCall<&Rigidbody_SweepTest>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_SweepTestAll", InternalCall<&Rigidbody_SweepTestAll>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_ClosestPointOnBounds", InternalCall<&Rigidbody_ClosestPointOnBounds>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_GetRelativePointVelocity",
                          InternalCall<&PointQuery<&R::GetRelativePointVelocity>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_GetPointVelocity", InternalCall<&PointQuery<&R::GetPointVelocity>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_get_centerOfMass", InternalCall<&GetByRef<R, Vector3f, &R::GetCenterOfMass>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_set_centerOfMass", InternalCall<&SetByRef<R, Vector3f, &R::SetCenterOfMass>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_get_worldCenterOfMass",
                          InternalCall<&GetByRef<R, Vector3f, &R::GetWorldCenterOfMass>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_get_inertiaTensorRotation",
                          InternalCall<&GetByRef<R, Quaternionf, &R::GetInertiaTensorRotation>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_set_inertiaTensorRotation",
                          InternalCall<&SetByRef<R, Quaternionf, &R::SetInertiaTensorRotation>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_get_inertiaTensor", InternalCall<&GetByRef<R, Vector3f, &R::GetInertiaTensor>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_set_inertiaTensor", InternalCall<&SetByRef<R, Vector3f, &R::SetInertiaTensor>>());
    VELTO_RIGIDBODY_ICALL("get_detectCollisions", InternalCall<&Get<R, &R::GetDetectCollisions>>());
    VELTO_RIGIDBODY_ICALL("set_detectCollisions", InternalCall<&SetBool<R, &R::SetDetectCollisions>>());
    VELTO_RIGIDBODY_ICALL("get_useConeFriction", InternalCall<&Get<R, &R::GetUseConeFriction>>());
    VELTO_RIGIDBODY_ICALL("set_useConeFriction", InternalCall<&SetBool<R, &R::SetUseConeFriction>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_get_position", InternalCall<&GetByRef<R, Vector3f, &R::GetPosition>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_set_position", InternalCall<&SetByRef<R, Vector3f, &R::SetPosition>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_get_rotation", InternalCall<&GetByRef<R, Quaternionf, &R::GetRotation>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_set_rotation", InternalCall<&SetByRef<R, Quaternionf, &R::SetRotation>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_MovePosition", InternalCall<&MoveCall<Vector3f, &R::MovePosition>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_MoveRotation", InternalCall<&MoveCall<Quaternionf, &R::MoveRotation>>());
    VELTO_RIGIDBODY_ICALL("get_interpolation", InternalCall<&Get<R, &R::GetInterpolation>>());
    VELTO_RIGIDBODY_ICALL("set_interpolation", InternalCall<&Rigidbody_set_interpolation>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_Sleep", InternalCall<&StaticCall<&R::Sleep>>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_IsSleeping", InternalCall<&Rigidbody_IsSleeping>());
    VELTO_RIGIDBODY_ICALL("INTERNAL_CALL_WakeUp", InternalCall<&StaticCall<&R::WakeUp>>());
    VELTO_RIGIDBODY_ICALL("get_solverIterationCount", InternalCall<&Get<R, &R::GetSolverIterationCount>>());
    VELTO_RIGIDBODY_ICALL("set_solverIterationCount", InternalCall<&Set<R, int, &R::SetSolverIterationCount>>());
    VELTO_RIGIDBODY_ICALL("get_sleepVelocity", InternalCall<&Get<R, &R::GetSleepVelocity>>());
    VELTO_RIGIDBODY_ICALL("set_sleepVelocity", InternalCall<&Set<R, float, &R::SetSleepVelocity>>());
    VELTO_RIGIDBODY_ICALL("get_sleepAngularVelocity", InternalCall<&Get<R, &R::GetSleepAngularVelocity>>());
    VELTO_RIGIDBODY_ICALL("set_sleepAngularVelocity", InternalCall<&Set<R, float, &R::SetSleepAngularVelocity>>());
    VELTO_RIGIDBODY_ICALL("get_maxAngularVelocity", InternalCall<&Get<R, &R::GetMaxAngularVelocity>>());
    VELTO_RIGIDBODY_ICALL("set_maxAngularVelocity", InternalCall<&Set<R, float, &R::SetMaxAngularVelocity>>());
#undef VELTO_RIGIDBODY_ICALL
}

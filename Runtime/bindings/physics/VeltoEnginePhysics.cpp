// The internal calls of VeltoEngine.Physics: the settings of the 3D world,
// the collision switches, the ray casts, the sphere and capsule sweeps and
// the overlap tests.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/physics/PhysicsQueryArguments.h"
#include "Runtime/bindings/physics/PhysicsScriptRecords.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/manager/PhysicsManager.h"

using componentbindings::ToBool;

namespace
{
// Settings: a getter answers the defaults without a manager, a setter then does nothing.
template <class Value, Value (PhysicsManager::*Getter)() const>
Value GetSetting(ScriptingRaise&)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? (manager->*Getter)() : Value{};
}

template <class Value, void (PhysicsManager::*Setter)(Value)>
void SetSetting(ScriptingRaise&, Value value)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        (manager->*Setter)(value);
}

void Physics_INTERNAL_get_gravity(ScriptingRaise&, Vector3f* value)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    *value = manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
}

void Physics_INTERNAL_set_gravity(ScriptingRaise&, const Vector3f* value)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetGravity(*value);
}

float Physics_get_penetrationPenaltyForce(ScriptingRaise&)
{
    return 0.0f;
}

void Physics_set_penetrationPenaltyForce(ScriptingRaise&, float)
{
}

MonoBoolean Physics_Internal_Raycast(ScriptingRaise&, const Vector3f* origin, const Vector3f* direction,
                                     void* hitRecord, float distance, int layerMask)
{
    ClearRaycastHitCollider(hitRecord);
    Vector3f unit;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !NormalizeCastDirection(*direction, unit))
        return 0;
    RaycastHit hit;
    if (!manager->Raycast(Ray(*origin, unit), distance, hit, layerMask))
        return 0;
    StoreRaycastHit(hitRecord, hit, hit.collider != nullptr ? ObjectToScriptingObject(hit.collider) : nullptr);
    return 1;
}

MonoBoolean Physics_Internal_RaycastTest(ScriptingRaise&, const Vector3f* origin, const Vector3f* direction,
                                         float distance, int layerMask)
{
    Vector3f unit;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !NormalizeCastDirection(*direction, unit))
        return 0;
    return manager->RaycastTest(Ray(*origin, unit), distance, layerMask) ? 1 : 0;
}

MonoArray* Physics_RaycastAll(ScriptingRaise&, const Vector3f* origin, const Vector3f* direction, float distance,
                              int layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !NormalizeCastDirection(*direction, unit))
        return CreateRaycastHitArray(dynamic_array<RaycastHit>());
    return CreateRaycastHitArray(manager->RaycastAll(Ray(*origin, unit), distance, layerMask));
}

MonoBoolean Physics_Internal_CapsuleCast(ScriptingRaise&, const Vector3f* point1, const Vector3f* point2, float radius,
                                         const Vector3f* direction, void* hitRecord, float distance, int layerMask)
{
    ClearRaycastHitCollider(hitRecord);
    Vector3f unit;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !NormalizeCastDirection(*direction, unit))
        return 0;
    RaycastHit hit;
    if (!manager->CapsuleCast(*point1, *point2, radius, unit, distance, hit, layerMask))
        return 0;
    StoreRaycastHit(hitRecord, hit, hit.collider != nullptr ? ObjectToScriptingObject(hit.collider) : nullptr);
    return 1;
}

MonoArray* Physics_CapsuleCastAll(ScriptingRaise&, const Vector3f* point1, const Vector3f* point2, float radius,
                                  const Vector3f* direction, float distance, int layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !NormalizeCastDirection(*direction, unit))
        return CreateRaycastHitArray(dynamic_array<RaycastHit>());
    return CreateRaycastHitArray(manager->CapsuleCastAll(*point1, *point2, radius, unit, distance, layerMask));
}

MonoArray* Physics_OverlapSphere(ScriptingRaise&, const Vector3f* position, float radius, int layerMask)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return CreateColliderArray(dynamic_array<Collider*>());
    return CreateColliderArray(manager->OverlapSphere(*position, radius, layerMask));
}

MonoBoolean Physics_CheckSphere(ScriptingRaise&, const Vector3f* position, float radius, int layerMask)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->CheckSphere(*position, radius, layerMask) ? 1 : 0;
}

MonoBoolean Physics_CheckCapsule(ScriptingRaise&, const Vector3f* start, const Vector3f* end, float radius,
                                 int layerMask)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->CheckCapsule(*start, *end, radius, layerMask) ? 1 : 0;
}

void Physics_IgnoreCollision(ScriptingRaise& raise, MonoObject* collider1, MonoObject* collider2, MonoBoolean ignore)
{
    Collider* first = ScriptingObjectToObjectOrThrow<Collider>(collider1, raise);
    if (first == nullptr)
        return;
    Collider* second = ScriptingObjectToObjectOrThrow<Collider>(collider2, raise);
    if (second == nullptr)
        return;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->IgnoreCollision(*first, *second, ToBool(ignore));
}

void Physics_IgnoreLayerCollision(ScriptingRaise&, int layer1, int layer2, MonoBoolean ignore)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->IgnoreLayerCollision(layer1, layer2, ToBool(ignore));
}

MonoBoolean Physics_GetIgnoreLayerCollision(ScriptingRaise&, int layer1, int layer2)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->GetIgnoreLayerCollision(layer1, layer2) ? 1 : 0;
}
} // namespace

void RegisterPhysicsWorldInternalCalls(InternalCallRegistrar registrar)
{
    using M = PhysicsManager;
#define VELTO_PHYSICS_ICALL(member, ...) registrar("VeltoEngine.Physics::" member, __VA_ARGS__)
    VELTO_PHYSICS_ICALL("INTERNAL_get_gravity", InternalCall<&Physics_INTERNAL_get_gravity>());
    VELTO_PHYSICS_ICALL("INTERNAL_set_gravity", InternalCall<&Physics_INTERNAL_set_gravity>());
    VELTO_PHYSICS_ICALL("get_minPenetrationForPenalty",
                        InternalCall<&GetSetting<float, &M::GetMinPenetrationForPenalty>>());
    VELTO_PHYSICS_ICALL("set_minPenetrationForPenalty",
                        InternalCall<&SetSetting<float, &M::SetMinPenetrationForPenalty>>());
    VELTO_PHYSICS_ICALL("get_bounceThreshold", InternalCall<&GetSetting<float, &M::GetBounceThreshold>>());
    VELTO_PHYSICS_ICALL("set_bounceThreshold", InternalCall<&SetSetting<float, &M::SetBounceThreshold>>());
    VELTO_PHYSICS_ICALL("get_sleepVelocity", InternalCall<&GetSetting<float, &M::GetSleepVelocity>>());
    VELTO_PHYSICS_ICALL("set_sleepVelocity", InternalCall<&SetSetting<float, &M::SetSleepVelocity>>());
    VELTO_PHYSICS_ICALL("get_sleepAngularVelocity", InternalCall<&GetSetting<float, &M::GetSleepAngularVelocity>>());
    VELTO_PHYSICS_ICALL("set_sleepAngularVelocity", InternalCall<&SetSetting<float, &M::SetSleepAngularVelocity>>());
    VELTO_PHYSICS_ICALL("get_maxAngularVelocity", InternalCall<&GetSetting<float, &M::GetMaxAngularVelocity>>());
    VELTO_PHYSICS_ICALL("set_maxAngularVelocity", InternalCall<&SetSetting<float, &M::SetMaxAngularVelocity>>());
    VELTO_PHYSICS_ICALL("get_solverIterationCount", InternalCall<&GetSetting<int, &M::GetSolverIterationCount>>());
    VELTO_PHYSICS_ICALL("set_solverIterationCount", InternalCall<&SetSetting<int, &M::SetSolverIterationCount>>());
    VELTO_PHYSICS_ICALL("get_penetrationPenaltyForce", InternalCall<&Physics_get_penetrationPenaltyForce>());
    VELTO_PHYSICS_ICALL("set_penetrationPenaltyForce", InternalCall<&Physics_set_penetrationPenaltyForce>());
    VELTO_PHYSICS_ICALL("INTERNAL_CALL_Internal_Raycast", InternalCall<&Physics_Internal_Raycast>());
    VELTO_PHYSICS_ICALL("INTERNAL_CALL_Internal_RaycastTest", InternalCall<&Physics_Internal_RaycastTest>());
    VELTO_PHYSICS_ICALL("INTERNAL_CALL_RaycastAll", InternalCall<&Physics_RaycastAll>());
    VELTO_PHYSICS_ICALL("INTERNAL_CALL_Internal_CapsuleCast", InternalCall<&Physics_Internal_CapsuleCast>());
    VELTO_PHYSICS_ICALL("INTERNAL_CALL_CapsuleCastAll", InternalCall<&Physics_CapsuleCastAll>());
    VELTO_PHYSICS_ICALL("INTERNAL_CALL_OverlapSphere", InternalCall<&Physics_OverlapSphere>());
    VELTO_PHYSICS_ICALL("INTERNAL_CALL_CheckSphere", InternalCall<&Physics_CheckSphere>());
    VELTO_PHYSICS_ICALL("INTERNAL_CALL_CheckCapsule", InternalCall<&Physics_CheckCapsule>());
    VELTO_PHYSICS_ICALL("IgnoreCollision", InternalCall<&Physics_IgnoreCollision>());
    VELTO_PHYSICS_ICALL("IgnoreLayerCollision", InternalCall<&Physics_IgnoreLayerCollision>());
    VELTO_PHYSICS_ICALL("GetIgnoreLayerCollision", InternalCall<&Physics_GetIgnoreLayerCollision>());
#undef VELTO_PHYSICS_ICALL
}

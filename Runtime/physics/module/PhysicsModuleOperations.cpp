#include "Runtime/physics/module/PhysicsModuleOperations.h"

#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/manager/PhysicsManager.h"

Vector3f GetWorldGravity()
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, -9.81f, 0.0f);
}

Vector3f GetRigidbodyLinearVelocity(Object& body)
{
    if (!body.IsDerivedFromClassID(ClassID(Rigidbody)))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return static_cast<Rigidbody&>(body).GetVelocity();
}

void SetCapsuleColliderHeightOf(Object& capsule, float height)
{
    if (capsule.IsDerivedFromClassID(ClassID(CapsuleCollider)))
        static_cast<CapsuleCollider&>(capsule).SetHeight(height);
}

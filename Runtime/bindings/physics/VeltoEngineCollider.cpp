// The internal calls of VeltoEngine.Collider, its box, sphere, capsule,
// mesh and raycast kinds, and the texture coordinate of VeltoEngine.RaycastHit.

#include "Runtime/bindings/physics/PhysicsBindings.h"

#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/physics/PhysicsScriptRecords.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/colliders/RaycastCollider.h"
#include "Runtime/physics/colliders/SphereCollider.h"
#include "Runtime/physics/meshes/MeshCollider.h"
#include "Runtime/physics/queries/RaycastTexCoord.h"
#include "Runtime/renderers/mesh/Mesh.h"

using namespace componentbindings;

namespace
{
MonoObject* Collider_get_attachedRigidbody(ScriptingRaise& raise, MonoObject* self)
{
    const Collider* collider = ScriptingObjectToObjectOrThrow<Collider>(self, raise);
    Rigidbody* body = collider != nullptr ? collider->GetRigidbody() : nullptr;
    return body != nullptr ? ObjectToScriptingObject(body) : nullptr;
}

MonoObject* Collider_get_sharedMaterial(ScriptingRaise& raise, MonoObject* self)
{
    const Collider* collider = ScriptingObjectToObjectOrThrow<Collider>(self, raise);
    PhysicMaterial* material = collider != nullptr ? collider->GetMaterial().Resolve() : nullptr;
    return material != nullptr ? ObjectToScriptingObject(material) : nullptr;
}

void Collider_set_sharedMaterial(ScriptingRaise& raise, MonoObject* self, MonoObject* material)
{
    if (Collider* collider = ScriptingObjectToObjectOrThrow<Collider>(self, raise))
        collider->SetMaterial(PPtr<PhysicMaterial>::FromInstanceID(GetInstanceIDFromScriptingWrapper(material)));
}

// The collider's own copy: made on the first read, the same one afterwards.
MonoObject* Collider_get_material(ScriptingRaise& raise, MonoObject* self)
{
    Collider* collider = ScriptingObjectToObjectOrThrow<Collider>(self, raise);
    if (collider == nullptr)
        return nullptr;
    PhysicMaterial* shared = collider->GetMaterial().Resolve();
    PhysicMaterial* own = PhysicMaterial::GetInstantiatedMaterial(shared, *collider);
    if (own != shared)
        collider->SetMaterial(PPtr<PhysicMaterial>(own));
    return ObjectToScriptingObject(own);
}

Vector3f Collider_ClosestPointOnBounds(ScriptingRaise& raise, MonoObject* self, const Vector3f* position)
{
    Vector3f closest(0.0f, 0.0f, 0.0f);
    float squaredDistance = 0.0f;
    if (const Collider* collider = ScriptingObjectToObjectOrThrow<Collider>(self, raise))
        collider->ClosestPointOnBounds(*position, closest, squaredDistance);
    return closest;
}

void Collider_INTERNAL_get_bounds(ScriptingRaise& raise, MonoObject* self, AABB* bounds)
{
    if (const Collider* collider = ScriptingObjectToObjectOrThrow<Collider>(self, raise))
        *bounds = collider->GetBounds();
}

// The ray's direction is used as the script gave it; the hit names the
// collider the script called the method on.
MonoBoolean Collider_Internal_Raycast(ScriptingRaise& raise, MonoObject* self, const Ray* ray, void* hitRecord,
                                      float distance)
{
    ClearRaycastHitCollider(hitRecord);
    const Collider* collider = ScriptingObjectToObjectOrThrow<Collider>(self, raise);
    RaycastHit hit;
    if (collider == nullptr || !collider->Raycast(*ray, distance, hit))
        return 0;
    StoreRaycastHit(hitRecord, hit, self);
    return 1;
}

MonoObject* MeshCollider_get_sharedMesh(ScriptingRaise& raise, MonoObject* self)
{
    const MeshCollider* collider = ScriptingObjectToObjectOrThrow<MeshCollider>(self, raise);
    Mesh* mesh = collider != nullptr ? collider->GetSharedMesh().Resolve() : nullptr;
    return mesh != nullptr ? ObjectToScriptingObject(mesh) : nullptr;
}

void MeshCollider_set_sharedMesh(ScriptingRaise& raise, MonoObject* self, MonoObject* mesh)
{
    if (MeshCollider* collider = ScriptingObjectToObjectOrThrow<MeshCollider>(self, raise))
        collider->SetSharedMesh(PPtr<Mesh>::FromInstanceID(GetInstanceIDFromScriptingWrapper(mesh)));
}

void RaycastHit_CalculateRaycastTexCoord(ScriptingRaise&, Vector2f* result, MonoObject* collider, const Vector2f* uv,
                                         const Vector3f* point, int faceIndex, int channel)
{
    // A face index the mesh does not have (a negative one too) answers (0, 0).
    *result = faceIndex < 0 ? Vector2f(0.0f, 0.0f)
                            : CalculateRaycastTexCoord(ScriptingObjectToObject<Collider>(collider), *uv, *point,
                                                       static_cast<UInt32>(faceIndex), channel);
}
} // namespace

void RegisterColliderInternalCalls(InternalCallRegistrar registrar)
{
    using C = Collider;
    registrar("VeltoEngine.Collider::get_enabled", InternalCall<&Get<C, &C::GetEnabled>>());
    registrar("VeltoEngine.Collider::set_enabled", InternalCall<&SetBool<C, &C::SetEnabled>>());
    registrar("VeltoEngine.Collider::get_attachedRigidbody", InternalCall<&Collider_get_attachedRigidbody>());
    registrar("VeltoEngine.Collider::get_isTrigger", InternalCall<&Get<C, &C::GetIsTrigger>>());
    registrar("VeltoEngine.Collider::set_isTrigger", InternalCall<&SetBool<C, &C::SetIsTrigger>>());
    registrar("VeltoEngine.Collider::get_material", InternalCall<&Collider_get_material>());
    registrar("VeltoEngine.Collider::set_material", InternalCall<&Collider_set_sharedMaterial>());
    registrar("VeltoEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds",
              InternalCall<&Collider_ClosestPointOnBounds>());
    registrar("VeltoEngine.Collider::get_sharedMaterial", InternalCall<&Collider_get_sharedMaterial>());
    registrar("VeltoEngine.Collider::set_sharedMaterial", InternalCall<&Collider_set_sharedMaterial>());
    registrar("VeltoEngine.Collider::INTERNAL_get_bounds", InternalCall<&Collider_INTERNAL_get_bounds>());
    registrar("VeltoEngine.Collider::INTERNAL_CALL_Internal_Raycast", InternalCall<&Collider_Internal_Raycast>());

    using Box = BoxCollider;
    registrar("VeltoEngine.BoxCollider::INTERNAL_get_center", InternalCall<&GetByRef<Box, Vector3f, &Box::GetCenter>>());
    registrar("VeltoEngine.BoxCollider::INTERNAL_set_center", InternalCall<&SetByRef<Box, Vector3f, &Box::SetCenter>>());
    registrar("VeltoEngine.BoxCollider::INTERNAL_get_size", InternalCall<&GetByRef<Box, Vector3f, &Box::GetSize>>());
    registrar("VeltoEngine.BoxCollider::INTERNAL_set_size", InternalCall<&SetByRef<Box, Vector3f, &Box::SetSize>>());

    using Sphere = SphereCollider;
    registrar("VeltoEngine.SphereCollider::INTERNAL_get_center",
              InternalCall<&GetByRef<Sphere, Vector3f, &Sphere::GetCenter>>());
    registrar("VeltoEngine.SphereCollider::INTERNAL_set_center",
              InternalCall<&SetByRef<Sphere, Vector3f, &Sphere::SetCenter>>());
    registrar("VeltoEngine.SphereCollider::get_radius", InternalCall<&Get<Sphere, &Sphere::GetRadius>>());
    registrar("VeltoEngine.SphereCollider::set_radius", InternalCall<&Set<Sphere, float, &Sphere::SetRadius>>());

    using Capsule = CapsuleCollider;
    registrar("VeltoEngine.CapsuleCollider::INTERNAL_get_center",
              InternalCall<&GetByRef<Capsule, Vector3f, &Capsule::GetCenter>>());
    registrar("VeltoEngine.CapsuleCollider::INTERNAL_set_center",
              InternalCall<&SetByRef<Capsule, Vector3f, &Capsule::SetCenter>>());
    registrar("VeltoEngine.CapsuleCollider::get_radius", InternalCall<&Get<Capsule, &Capsule::GetRadius>>());
    registrar("VeltoEngine.CapsuleCollider::set_radius", InternalCall<&Set<Capsule, float, &Capsule::SetRadius>>());
    registrar("VeltoEngine.CapsuleCollider::get_height", InternalCall<&Get<Capsule, &Capsule::GetHeight>>());
    registrar("VeltoEngine.CapsuleCollider::set_height", InternalCall<&Set<Capsule, float, &Capsule::SetHeight>>());
    registrar("VeltoEngine.CapsuleCollider::get_direction", InternalCall<&Get<Capsule, &Capsule::GetDirection>>());
    registrar("VeltoEngine.CapsuleCollider::set_direction",
              InternalCall<&Set<Capsule, int, &Capsule::SetDirection>>());

    using MeshC = MeshCollider;
    registrar("VeltoEngine.MeshCollider::get_sharedMesh", InternalCall<&MeshCollider_get_sharedMesh>());
    registrar("VeltoEngine.MeshCollider::set_sharedMesh", InternalCall<&MeshCollider_set_sharedMesh>());
    registrar("VeltoEngine.MeshCollider::get_convex", InternalCall<&Get<MeshC, &MeshC::GetConvex>>());
    registrar("VeltoEngine.MeshCollider::set_convex", InternalCall<&SetBool<MeshC, &MeshC::SetConvex>>());
    registrar("VeltoEngine.MeshCollider::get_smoothSphereCollisions",
              InternalCall<&Get<MeshC, &MeshC::GetSmoothSphereCollisions>>());
    registrar("VeltoEngine.MeshCollider::set_smoothSphereCollisions",
              InternalCall<&SetBool<MeshC, &MeshC::SetSmoothSphereCollisions>>());

    using Ray = RaycastCollider;
    registrar("VeltoEngine.RaycastCollider::INTERNAL_get_center",
              InternalCall<&GetByRef<Ray, Vector3f, &Ray::GetCenter>>());
    registrar("VeltoEngine.RaycastCollider::INTERNAL_set_center",
              InternalCall<&SetByRef<Ray, Vector3f, &Ray::SetCenter>>());
    registrar("VeltoEngine.RaycastCollider::get_length", InternalCall<&Get<Ray, &Ray::GetLength>>());
    registrar("VeltoEngine.RaycastCollider::set_length", InternalCall<&Set<Ray, float, &Ray::SetLength>>());

    registrar("VeltoEngine.RaycastHit::INTERNAL_CALL_CalculateRaycastTexCoord",
              InternalCall<&RaycastHit_CalculateRaycastTexCoord>());
}

/*
 * Keeps a kit sphere in step with a local radius and centre. Create makes the shape from
 * GetGlobalRadius, and SetRadius and ScaleChanged send that same world radius to a living shape,
 * while centre changes go through TransformChanged as a pose update. With no shape, the setters
 * only store their value for the next Create.
 */
#include "Runtime/physics/colliders/SphereCollider.h"

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/colliders/PrimitiveGeometry.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"

#include <algorithm>

IMPLEMENT_CLASS(SphereCollider)
IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Center(0.0f, 0.0f, 0.0f)
{
}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void SphereCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
    {
        const Vector3f& e = bounds.GetExtent();
        // The largest half size becomes the radius: extents (1, 2, 0.5) give 2. The sphere reaches
        // the farthest faces of the box, though corners may lie outside it.
        SetRadius(std::max({e.x, e.y, e.z}));
        SetCenter(bounds.GetCenter());
        return;
    }
    SetRadius(0.5f);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

void SphereCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // Both setters are given the field's own value, which works because they update the shape
        // even when nothing differs.
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

float SphereCollider::GetGlobalRadius() const
{
    Transform* transform = GetTransformPtr();
    return SphereRadius(m_Radius, transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f));
}

void SphereCollider::SetRadius(float radius)
{
    // The comparison guards the assignment alone. The shape is still updated for an equal radius,
    // as AwakeAfterLoad relies on.
    if (radius != m_Radius)
        m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->isSphere()->setRadius(GetGlobalRadius());
    // The volume has changed with the radius, so the body's mass and the skeleton for continuous
    // collision are brought up to date after the shape.
    UpdateRigidbodyMass();
    UpdateCCDSkeleton();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kColliderGeometryChanged | 3);
}

AABB SphereCollider::GetBounds() const
{
    Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetBounds();
    const float r = GetGlobalRadius();
    // A sphere's box is the same under any rotation, so the world centre and the radius on each
    // axis are enough.
    return AABB(transform->TransformPoint(m_Center), Vector3f(r, r, r));
}

void SphereCollider::Create(const Rigidbody* ignore)
{
    // An existing shape is released first, so that a repeated Create replaces it instead of
    // leaving two.
    if (m_Shape != nullptr)
        Cleanup();
    NxSphereShapeDesc desc;
    desc.radius = GetGlobalRadius();
    FinishCreate(desc, true, ignore);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->isSphere()->setRadius(GetGlobalRadius());
    // The skeleton is built from the world radius, so a new scale makes the old one the wrong
    // size.
    UpdateCCDSkeleton();
}

void SphereCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetCentredWorldPose(m_Center, position, rotation);
}

bool SphereCollider::GetRelativeToParentPositionAndRotation(Transform&, Transform& bodyTransform, Matrix4x4f& matrix)
{
    return GetShapePoseInBody(bodyTransform, matrix);
}

void SphereCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    ApplyPoseChange(changeMask);
}

void SphereCollider::UpdateStaticPose()
{
    SetStaticShapePose();
}

NxCCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    // The world radius already holds the Transform's scale; the scale argument is passed on beside
    // it as a separate factor.
    return CreateSphereSkeleton(GetGlobalRadius(), scale);
}

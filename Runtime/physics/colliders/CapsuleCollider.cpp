/*
 * Keeps a kit capsule in step with a local radius, height, axis and centre. Radius and height go
 * through GetGlobalDimensions, which turns them into the kit's scaled values. Centre and axis go
 * through GetShapeWorldPose, which also serves GetBounds and UpdateStaticPose. Without a shape the
 * setters for radius, height and centre only store, and Create picks up the dimensions later.
 */
#include "Runtime/physics/colliders/CapsuleCollider.h"

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"

#include <algorithm>

IMPLEMENT_CLASS(CapsuleCollider)
IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Height(1.0f), m_Direction(1), m_Center(0.0f, 0.0f, 0.0f)
{
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CapsuleCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
    {
        const Vector3f& e = bounds.GetExtent();
        // Read as an upright capsule: extents (0.3, 1, 0.5) give radius 0.5 and height 2.
        SetRadius(std::max(e.x, e.z));
        SetHeight(2.0f * e.y);
        SetCenter(bounds.GetCenter());
        return;
    }
    SetRadius(0.5f);
    SetHeight(1.0f);
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

void CapsuleCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // The setters push even unchanged values, which is what carries freshly loaded fields into
        // the shape.
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        // No setter is called for the direction, so the pose is refreshed to take it in.
        TransformChanged(kColliderGeometryChanged);
    }
    Super::AwakeAfterLoad(mode);
}

CapsuleDimensions CapsuleCollider::GetGlobalDimensions() const
{
    Transform* transform = GetTransformPtr();
    return CapsuleKitDimensions(m_Radius, m_Height,
                                transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f));
}

void CapsuleCollider::PushDimensions()
{
    // Needs a shape; ScaleChanged tests for one first.
    const CapsuleDimensions dimensions = GetGlobalDimensions();
    m_Shape->isCapsule()->setRadius(dimensions.radius);
    m_Shape->isCapsule()->setHeight(dimensions.height);
}

void CapsuleCollider::SetRadius(float radius)
{
    if (radius != m_Radius)
        m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->isCapsule()->setRadius(GetGlobalDimensions().radius);
    UpdateRigidbodyMass();
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetHeight(float height)
{
    if (height != m_Height)
        m_Height = height;
    if (m_Shape == nullptr)
        return;
    m_Shape->isCapsule()->setHeight(GetGlobalDimensions().height);
    UpdateRigidbodyMass();
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kColliderGeometryChanged | 3);
}

void CapsuleCollider::SetDirection(int direction)
{
    if (direction != m_Direction)
        m_Direction = direction;
    // The axis is not a setting of the kit shape: it enters as a rotation in GetShapeWorldPose, so
    // the pose is what needs refreshing.
    TransformChanged(kColliderGeometryChanged);
}

AABB CapsuleCollider::GetBounds() const
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    const CapsuleDimensions dimensions = GetGlobalDimensions();
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    // No scale in the matrix: the dimensions already include it.
    Matrix4x4f world;
    world.SetTR(position, rotation);
    // Starts as a point at one cap's centre and grows to the other, along y because the pose
    // already includes the direction.
    AABB bounds(world.MultiplyPoint3(Vector3f(0.0f, dimensions.height * 0.5f, 0.0f)), Vector3f(0.0f, 0.0f, 0.0f));
    AABBEncapsulate(bounds, world.MultiplyPoint3(Vector3f(0.0f, -dimensions.height * 0.5f, 0.0f)));
    // The caps are spheres, so the radius counts the same on each axis whatever the rotation.
    // Upright at the origin with radius 0.5 and kit height 1, the cap centres lie at y = 0.5 and
    // -0.5, and the box reaches 1 in y and 0.5 in x and z.
    bounds.m_Extent += Vector3f(dimensions.radius, dimensions.radius, dimensions.radius);
    return bounds;
}

void CapsuleCollider::Create(const Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        Cleanup();
    const CapsuleDimensions dimensions = GetGlobalDimensions();
    NxCapsuleShapeDesc desc;
    desc.radius = dimensions.radius;
    desc.height = dimensions.height;
    desc.flags = 0;
    FinishCreate(desc, true, ignore);
}

void CapsuleCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    PushDimensions();
    UpdateCCDSkeleton();
}

void CapsuleCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetCentredWorldPose(m_Center, position, rotation);
    // The direction is the right-hand factor, so the capsule's own y is first turned onto the
    // chosen axis and then by the world rotation.
    rotation = rotation * CapsuleDirectionRotation(m_Direction);
}

bool CapsuleCollider::GetRelativeToParentPositionAndRotation(Transform&, Transform& bodyTransform, Matrix4x4f& matrix)
{
    return GetShapePoseInBody(bodyTransform, matrix);
}

void CapsuleCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    ApplyPoseChange(changeMask);
}

void CapsuleCollider::UpdateStaticPose()
{
    if (m_Shape == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    // The pose is set on the shape's actor, rotation included, since the direction is part of it.
    NxActor& actor = m_Shape->getActor();
    actor.setGlobalPosition(ToNx(position));
    actor.setGlobalOrientationQuat(ToNx(rotation));
}

NxCCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    const CapsuleDimensions dimensions = GetGlobalDimensions();
    return CreateCapsuleSkeleton(dimensions.radius, dimensions.height, scale);
}

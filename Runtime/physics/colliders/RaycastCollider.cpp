/*
 * Stands for a downward ray in the physics kit by means of a thin capsule. The centre and length
 * are kept unscaled; Create builds the capsule from them, and the setters, ScaleChanged and the
 * transform callbacks carry later changes into m_Shape while it exists. GetShapeWorldPose turns
 * the stored centre, which is the ray's top, into the capsule's middle. Any path that changes the
 * length must therefore refresh the pose as well as the height.
 */
#include "Runtime/physics/colliders/RaycastCollider.h"

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(RaycastCollider)
IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

namespace
{
/// A trigger ray is thick enough to be met; a solid one is a line.
constexpr float kTriggerRadius = 0.05f;
constexpr float kRayRadius = 1e-5f;
/// A half turn about x: the capsule hangs from the centre downward.
constexpr Quaternionf kHangDown(1.0f, 0.0f, 0.0f, -4.37114e-08f);
} // namespace

RaycastCollider::RaycastCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0.0f, 0.0f, 0.0f), m_Length(1.0f)
{
}

void RaycastCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Length = 1.0f;
}

void RaycastCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
    {
        // The extent is half the box, so a ray from the box's centre ends at its underside: centre
        // y 1 and extent y 1 give a ray from 1 down to 0.
        SetCenter(bounds.GetCenter());
        SetLength(bounds.GetExtent().y);
        return;
    }
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    SetLength(1.0f);
}

void RaycastCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // The setters push the loaded values into a shape that already exists; without one, a
        // later Create reads the fields itself.
        SetLength(m_Length);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

float RaycastCollider::GetScaledLength() const
{
    Transform* transform = GetTransformPtr();
    const float scale = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    // A mirrored scale still gives a positive height: length 2 at y scale -0.5 is 1. A zero length
    // or scale stops at 1e-5, so the capsule never gets a height of 0.
    return std::max(1e-5f, std::fabs(m_Length * scale));
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kColliderGeometryChanged | 3);
}

void RaycastCollider::SetLength(float length)
{
    m_Length = length;
    if (m_Shape == nullptr)
        return;
    m_Shape->isCapsule()->setHeight(GetScaledLength());
    // The capsule's middle moves with the length: it still hangs from the centre.
    TransformChanged(kColliderGeometryChanged | 3);
}

void RaycastCollider::Create(const Rigidbody* ignore)
{
    if (m_Shape != nullptr)
        Cleanup();
    NxCapsuleShapeDesc desc;
    // The trigger state is read as the capsule is built, and no other method here sets the radius.
    desc.radius = GetIsTrigger() ? kTriggerRadius : kRayRadius;
    desc.height = GetScaledLength();
    desc.flags = NX_SWEPT_SHAPE;
    FinishCreate(desc, true, ignore);
}

void RaycastCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->isCapsule()->setHeight(GetScaledLength());
}

void RaycastCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    // The capsule is placed by its middle, half a length below the centre. With centre y 1 and
    // length 2 the middle is at 0 and the ray runs from 1 to -1. The unscaled length is used
    // because the point is still in local space.
    GetCentredWorldPose(Vector3f(m_Center.x, m_Center.y - m_Length * 0.5f, m_Center.z), position, rotation);
    rotation = rotation * kHangDown;
}

bool RaycastCollider::GetRelativeToParentPositionAndRotation(Transform&, Transform& bodyTransform, Matrix4x4f& matrix)
{
    return GetShapePoseInBody(bodyTransform, matrix);
}

void RaycastCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    ApplyPoseChange(changeMask);
}

void RaycastCollider::UpdateStaticPose()
{
    SetStaticShapePose();
}

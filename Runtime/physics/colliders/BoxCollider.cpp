/*
 * Keeps a kit box in step with a size and centre given in local space. The setters store the value
 * and push it to the shape at once when there is one; without a shape the size waits for Create.
 * Size travels as scaled half extents, while the centre acts only through the shape's pose.
 */
#include "Runtime/physics/colliders/BoxCollider.h"

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/colliders/PrimitiveGeometry.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"

IMPLEMENT_CLASS(BoxCollider)
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0.0f, 0.0f, 0.0f), m_Size(0.0f, 0.0f, 0.0f)
{
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
}

void BoxCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
    {
        // The extent is half the box: (0.5, 1, 0.5) gives size (1, 2, 1).
        SetSize(bounds.GetExtent() * 2.0f);
        SetCenter(bounds.GetCenter());
        return;
    }
    SetSize(Vector3f(1.0f, 1.0f, 1.0f));
    SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

void BoxCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        // Loading fills the fields without the setters, so these calls with the present values
        // serve only to push them to the shape.
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AwakeAfterLoad(mode);
}

Vector3f BoxCollider::GetGlobalExtents() const
{
    Transform* transform = GetTransformPtr();
    return BoxHalfExtents(m_Size, transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f));
}

void BoxCollider::SetSize(const Vector3f& size)
{
    // No early return on an equal value: AwakeAfterLoad relies on the push below.
    if (size != m_Size)
        m_Size = size;
    if (m_Shape == nullptr)
        return;
    m_Shape->isBox()->setDimensions(ToNx(GetGlobalExtents()));
    UpdateRigidbodyMass();
    UpdateCCDSkeleton();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    if (center != m_Center)
        m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kColliderGeometryChanged | 3);
}

void BoxCollider::Create(const Rigidbody* ignore)
{
    // The collider holds one shape, so the old one goes before a new one is made.
    if (m_Shape != nullptr)
        Cleanup();
    NxBoxShapeDesc desc;
    desc.dimensions = ToNx(GetGlobalExtents());
    FinishCreate(desc, true, ignore);
}

void BoxCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    // m_Size is unchanged, but the half extents and the skeleton built from them include the lossy
    // scale.
    m_Shape->isBox()->setDimensions(ToNx(GetGlobalExtents()));
    UpdateCCDSkeleton();
}

void BoxCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetCentredWorldPose(m_Center, position, rotation);
}

bool BoxCollider::GetRelativeToParentPositionAndRotation(Transform&, Transform& bodyTransform, Matrix4x4f& matrix)
{
    return GetShapePoseInBody(bodyTransform, matrix);
}

void BoxCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    ApplyPoseChange(changeMask);
}

void BoxCollider::UpdateStaticPose()
{
    SetStaticShapePose();
}

NxCCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    return CreateBoxSkeleton(GetGlobalExtents(), scale);
}

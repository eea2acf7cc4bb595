/*
 * Keeps both anchors unscaled, as they were set, and works out Box2D's local anchors only when
 * asked. The setters store a value and rebuild an existing joint, while the GetLocalAnchor methods
 * multiply the stored value by the Transform's scale at the time of the call and then clamp it.
 */
#include "Runtime/physics2d/joints/AnchoredJoint2D.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

IMPLEMENT_CLASS(AnchoredJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(AnchoredJoint2D)

namespace
{
Vector2f ScaleOf(const Component* component)
{
    const GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    Transform* transform = gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransformPtr() : nullptr;
    // A missing component, GameObject or Transform counts as scale one, so the anchor passes
    // through unchanged.
    if (transform == nullptr)
        return Vector2f(1.0f, 1.0f);
    const Vector3f scale = transform->GetWorldScaleLossy();
    return Vector2f(scale.x, scale.y);
}

Vector2f SafeAnchor(const Vector2f& anchor)
{
    // Clamping has to follow the scaling, since an anchor within range can leave it once
    // multiplied by a large scale.
    return ClampPhysics2D(anchor, -kPhysics2DLargeValue, kPhysics2DLargeValue);
}
} // namespace

AnchoredJoint2D::AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Joint2D(label, mode), m_Anchor(0.0f, 0.0f), m_ConnectedAnchor(0.0f, 0.0f)
{
}

void AnchoredJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsFinitePhysics2D(m_Anchor))
        m_Anchor = Vector2f(0.0f, 0.0f);
    if (!IsFinitePhysics2D(m_ConnectedAnchor))
        m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::Reset()
{
    Super::Reset();
    m_Anchor = Vector2f(0.0f, 0.0f);
    m_ConnectedAnchor = Vector2f(0.0f, 0.0f);
}

void AnchoredJoint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    if (GetBox2DJoint() != nullptr)
        Recreate();
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (GetBox2DJoint() != nullptr)
        Recreate();
}

Vector2f AnchoredJoint2D::GetLocalAnchorA() const
{
    return SafeAnchor(Scale(m_Anchor, ScaleOf(this)));
}

Vector2f AnchoredJoint2D::GetLocalAnchorB() const
{
    const Rigidbody2D* connected = ResolveConnectedRigidbody();
    // A world position must not be scaled: (3, 2) stays (3, 2) without a connected body, but
    // becomes (6, 2) on one scaled by (2, 1).
    const Vector2f scale = connected != nullptr ? ScaleOf(connected) : Vector2f(1.0f, 1.0f);
    return SafeAnchor(Scale(m_ConnectedAnchor, scale));
}

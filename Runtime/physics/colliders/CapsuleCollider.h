/*
 * Declares the capsule's fields, the overrides through which the base asks for its geometry, and
 * the template that serializes it. The base decides when to call Create, ScaleChanged and
 * GetShapeWorldPose; the capsule answers from its four fields and the Transform.
 */
#pragma once
// A capsule collider: radius, full height (tips included) and an axis in the
// Transform's local space. Only the x and z scales reach the radius and only
// the y scale the height, whatever the axis.

#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/colliders/PrimitiveGeometry.h"

class CapsuleCollider : public Collider
{
    REGISTER_DERIVED_CLASS(CapsuleCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetToDefaults() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    CapsuleDimensions GetGlobalDimensions() const;

    AABB GetBounds() const override;
    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& bodyTransform,
                                                Matrix4x4f& matrix) override;
    void TransformChanged(int changeMask) override;
    void UpdateStaticPose() override;
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:
    void PushDimensions();

    float m_Radius;
    // Differs from the kit's height, which leaves out the hemispheres: CapsuleKitDimensions turns
    // radius 0.5 and height 2 at scale 1 into a kit height of 2 - 2 * 0.5 = 1.
    float m_Height;
    int m_Direction;
    Vector3f m_Center;
};

template <class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remap pass is after object references, and these four fields are plain values. The base
    // call has to come first, because it holds the material reference such a pass must reach.
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_CapsuleCollider();

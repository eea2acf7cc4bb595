#pragma once
// A box collider: a size and a centre in the Transform's local space, the
// kit box's half extents scaled by the Transform's lossy scale.

#include "Runtime/physics/colliders/Collider.h"

class BoxCollider : public Collider
{
    REGISTER_DERIVED_CLASS(BoxCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

    BoxCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetToDefaults() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    /// The kit's half extents under the current scale.
    Vector3f GetGlobalExtents() const;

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

    Vector3f m_Center;
    Vector3f m_Size;
};

template <class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Align();
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_BoxCollider();

#pragma once
// A ray hanging below a body: a capsule of (almost) no width, a swept shape
// of the kit, from the centre down by its length in the Transform's frame.
// Only the y scale reaches the length.

#include "Runtime/physics/colliders/Collider.h"

class RaycastCollider : public Collider
{
    REGISTER_DERIVED_CLASS(RaycastCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

    RaycastCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetToDefaults() override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetLength() const { return m_Length; }
    void SetLength(float length);
    /// max(1e-5, |length x lossy scale y|).
    float GetScaledLength() const;

    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& bodyTransform,
                                                Matrix4x4f& matrix) override;
    void TransformChanged(int changeMask) override;
    void UpdateStaticPose() override;

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:
    Vector3f m_Center;
    float m_Length;
};

template <class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Length, "m_Length");
}

void RegisterClass_RaycastCollider();

/*
 * Declares a collider whose stored state is one radius and one local centre, with world values
 * worked out on demand. The overrides let the base class drive creation, scaling and posing, and
 * Transfer reads or writes the two fields after the base's own data.
 */
#pragma once
// A sphere collider: a radius and a centre in the Transform's local space;
// the kit radius takes the largest absolute scale.

#include "Runtime/physics/colliders/Collider.h"

class SphereCollider : public Collider
{
    REGISTER_DERIVED_CLASS(SphereCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

    SphereCollider(MemoryLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void ResetToDefaults() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // Worked out from the Transform at each call and not cached: radius 0.5 under scale (1, -3, 2)
    // gives 1.5.
    float GetGlobalRadius() const;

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

    float m_Radius;
    Vector3f m_Center;
};

template <class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // A pass that remaps object references has no use for a float and a vector, so it stops once
    // the base has been visited.
    if (transfer.IsRemapPPtrTransfer())
        return;
    // The alignment and the order of the fields after it are part of the stored layout; changing
    // either breaks the reading of existing binary data.
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_SphereCollider();

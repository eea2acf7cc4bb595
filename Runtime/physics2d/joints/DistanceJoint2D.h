#pragma once
// Keeps two anchors at a fixed distance, or (max distance only) at most that
// distance. Box2D 2.4.1 has no rope joint: a rope is a distance joint whose
// minimum is Box2D's linear slop and maximum the distance, a rod one whose
// minimum and maximum are both the distance; neither has a spring.

#include "Runtime/physics2d/joints/AnchoredJoint2D.h"

/// The shortest distance the distance and spring joints keep.
constexpr float kMinJointDistance2D = 0.005f;

class DistanceJoint2D : public AnchoredJoint2D
{
    REGISTER_DERIVED_CLASS(DistanceJoint2D, AnchoredJoint2D)
    DECLARE_OBJECT_SERIALIZE()

    DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void Create() override;

    float GetDistance() const { return m_Distance; }
    /// Clamped to [0.005, 1e6]; written into the live joint.
    void SetDistance(float distance);
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    /// Rebuilds when changed.
    void SetMaxDistanceOnly(bool maxOnly);

private:
    float m_Distance;
    bool m_MaxDistanceOnly;
};

template <class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    transfer.Align();
}

/// Moves a live distance joint's limits to [minLength, maxLength] without
/// letting them cross on the way (Box2D clamps each to the other).
class b2DistanceJoint;
void SetDistanceJointLimits(b2DistanceJoint& joint, float minLength, float maxLength);

void RegisterClass_DistanceJoint2D();

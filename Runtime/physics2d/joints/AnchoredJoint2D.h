#pragma once
// The joints with an anchor on each body: on body A in the joint's local 2D
// coordinates, on the connected body in its own (a world position without
// one). Box2D's local anchors live in the bodies' rotated frames, and a body
// carries its Transform's rotation, so the anchors are scaled, not rotated.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/physics2d/joints/Joint2D.h"

struct b2Vec2;

class AnchoredJoint2D : public Joint2D
{
    REGISTER_DERIVED_ABSTRACT_CLASS(AnchoredJoint2D, Joint2D)
    DECLARE_OBJECT_SERIALIZE()

    AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;

    const Vector2f& GetAnchor() const { return m_Anchor; }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    /// Stores; rebuilds when the joint exists.
    virtual void SetAnchor(const Vector2f& anchor);
    virtual void SetConnectedAnchor(const Vector2f& anchor);

protected:
    /// The anchors scaled by the lossy world scales of the two Transforms.
    Vector2f GetLocalAnchorA() const;
    Vector2f GetLocalAnchorB() const;

private:
    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
};

template <class TransferFunction>
void AnchoredJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor");
}

void RegisterClass_AnchoredJoint2D();

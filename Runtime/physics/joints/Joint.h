#pragma once
// The base of the 3D joints: it links the Rigidbody on its own game object
// to an optional connected Rigidbody (the world without one) through one kit
// joint. It keeps the anchors and the axis in the game object's local space
// and turns them into the kit's per-actor frames, carries the break limits
// and the collision switch, and creates, reloads and releases the kit joint.
// Each kind fills its own kit description (FinishCreate does the shared part).

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/joints/JointValues.h"

#include <limits>

class NxJoint;
class NxJointDesc;
class Transform;

class Joint : public Component
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Joint, Component)
    DECLARE_OBJECT_SERIALIZE()

    Joint(MemoryLabel label, ObjectCreationMode mode);
    /// Releases the kit joint.
    ~Joint() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Forgets a connected body that is the joint's own.
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;

    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    /// Every kind writes the kit joint's collision flag first.
    virtual void SetEnableCollision(bool enable);
    /// The world anchor, axis and normal of the joint frame.
    virtual void CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const;
    /// Builds the kind's description and creates or reloads the kit joint.
    virtual void Create() = 0;
    /// Recomputes the kit frames (mask 1 the axes, 2 the anchors) on a live joint.
    virtual void ApplyAxes(int mask) = 0;

    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    /// Creates the kit joint again when the game object is active.
    void SetConnectedBody(PPtr<Rigidbody> body);

    NxJoint* GetKitJoint() const { return m_Joint; }
    /// The kit broke and releases its joint: the handle goes.
    void ForgetKitJoint() { m_Joint = nullptr; }
    /// Releases the kit joint through the main scene.
    void Cleanup();

protected:
    /// The world point of the connected anchor; with auto-configure the
    /// stored connected anchor is derived from the anchor first.
    Vector3f CalculateGlobalConnectedAnchor(bool autoConfigure);
    /// Fills the kit's per-actor frames of the description (own side in the
    /// first set, the connected side in the second).
    void SetupAxes(NxJointDesc& desc, int mask);
    /// The shared part of every Create: break limits, user data, collision,
    /// the actors (own body in slot ownSlot), the frames once. False when the
    /// joint's own game object has no body (no kit joint then).
    bool FinishCreate(NxJointDesc& desc, int ownSlot);
    /// Creates the kit joint from the description or reloads the live one.
    template <class Desc, class KitJoint>
    void CreateOrLoad(const Desc& desc, KitJoint* (NxJoint::*kind)());
    /// A round trip over a live kit joint of the kind: its description, the
    /// change, reloaded. Nothing without a kit joint.
    template <class Desc, class KitJoint, class Change>
    void Reload(KitJoint* (NxJoint::*kind)(), Change&& change);
    /// The common ApplyAxes: the kind's description from the kit joint, the frames, reloaded.
    template <class Desc, class KitJoint>
    void ApplyAxesOf(KitJoint* (NxJoint::*kind)(), int mask);
    /// The common SetEnableCollision.
    template <class Desc, class KitJoint>
    void SetEnableCollisionOf(KitJoint* (NxJoint::*kind)(), bool enable);
    /// The connected body when it resolves to a Rigidbody with an active game object.
    Rigidbody* ActiveConnectedBody() const;
    /// The kit joint is simulating (saved descriptions start from it).
    bool IsSimulating() const;
    bool IsActiveInHierarchy() const;
    /// The joint's own Transform (the joint has a game object whenever this is asked).
    Transform& OwnTransform() const;

    template <class TransferFunction>
    void TransferHead(TransferFunction& transfer, bool withAxis);
    template <class TransferFunction>
    void TransferTail(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferConnectedBody(TransferFunction& transfer);

    NxJoint* m_Joint = nullptr;
    bool m_AutoConfigureConnectedAnchor;
    Vector3f m_Anchor;
    Vector3f m_ConnectedAnchor;
    Vector3f m_Axis;
    bool m_AxesSetUp = false;
    /// The last FinishCreate computed the frames anew (rather than keeping the kit's).
    bool m_FramesJustSetUp = false;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision;
    PPtr<Rigidbody> m_ConnectedBody;
};

template <class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void Joint::TransferConnectedBody(TransferFunction& transfer)
{
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kJointFieldFlags);
}

template <class TransferFunction>
void Joint::TransferHead(TransferFunction& transfer, bool withAxis)
{
    TransferConnectedBody(transfer);
    transfer.Transfer(m_Anchor, "m_Anchor", kJointFieldFlags);
    if (withAxis)
        transfer.Transfer(m_Axis, "m_Axis", kJointFieldFlags);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", kJointFieldFlags);
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kJointFieldFlags);
}

template <class TransferFunction>
void Joint::TransferTail(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
    transfer.Align();
}

/// The engine joint of a kit joint, or null.
Joint* JointOfKitJoint(const NxJoint& joint);

void RegisterClass_Joint();

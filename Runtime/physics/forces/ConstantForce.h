#pragma once
// A behaviour that pushes the Rigidbody of its game object on every fixed
// step with a world force, a force in the body's frame, a world torque and a
// torque in the body's frame. It holds no kit object of its own.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/objects/serialize/TransferBase.h"

class ConstantForce : public Behaviour
{
    REGISTER_DERIVED_CLASS(ConstantForce, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    ConstantForce(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    /// The four pushes, in their order, as continuous forces; without a body
    /// an error on every step.
    void FixedUpdate() override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    // Stored and answered as they are; the next fixed update reads them.
    const Vector3f& GetForce() const { return m_Force; }
    void SetForce(const Vector3f& value) { m_Force = value; }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& value) { m_RelativeForce = value; }
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& value) { m_Torque = value; }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& value) { m_RelativeTorque = value; }

private:
    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;
    /// Unlinks itself when the component goes.
    ListNode m_FixedUpdateNode;
};

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}

void RegisterClass_ConstantForce();

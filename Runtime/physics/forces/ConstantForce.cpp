#include "Runtime/physics/forces/ConstantForce.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/bodies/Rigidbody.h"

IMPLEMENT_CLASS(ConstantForce)
IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

namespace
{
/// Behind the fixed behaviours of the scripts, which run at order 0 and up.
constexpr int kConstantForceOrder = -1;
constexpr int kContinuousForce = 0;
} // namespace

ConstantForce::ConstantForce(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Force(0.0f, 0.0f, 0.0f), m_RelativeForce(0.0f, 0.0f, 0.0f),
      m_Torque(0.0f, 0.0f, 0.0f), m_RelativeTorque(0.0f, 0.0f, 0.0f), m_FixedUpdateNode(this)
{
}

void ConstantForce::Reset()
{
    Super::Reset();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
}

void ConstantForce::FixedUpdate()
{
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    if (body == nullptr)
    {
        ErrorStringObject("ConstantForce requires a Rigidbody component, but non is present.", GetInstanceID());
        return;
    }
    body->AddForce(m_Force, kContinuousForce);
    body->AddRelativeForce(m_RelativeForce, kContinuousForce);
    body->AddTorque(m_Torque, kContinuousForce);
    body->AddRelativeTorque(m_RelativeTorque, kContinuousForce);
}

void ConstantForce::JoinUpdateManager()
{
    if (BehaviourManagersExist())
        GetFixedBehaviourManager().QueueBehaviour(m_FixedUpdateNode, kConstantForceOrder);
}

void ConstantForce::LeaveUpdateManager()
{
    m_FixedUpdateNode.RemoveFromList();
}

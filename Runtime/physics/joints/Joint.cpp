#include "Runtime/physics/joints/Joint.h"

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/joints/JointKit.h"

IMPLEMENT_CLASS(Joint)
IMPLEMENT_OBJECT_SERIALIZE(Joint)

Joint* JointOfKitJoint(const NxJoint& joint)
{
    return static_cast<Joint*>(joint.userData);
}

Joint::Joint(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_AutoConfigureConnectedAnchor(true), m_Anchor(0.0f, 0.0f, 0.0f),
      m_ConnectedAnchor(0.0f, 0.0f, 0.0f), m_Axis(1.0f, 0.0f, 0.0f),
      m_BreakForce(std::numeric_limits<float>::infinity()), m_BreakTorque(std::numeric_limits<float>::infinity()),
      m_EnableCollision(false)
{
}

Joint::~Joint()
{
    Cleanup();
}

Transform& Joint::OwnTransform() const
{
    return *GetGameObject().GetTransformPtr();
}

bool Joint::IsActiveInHierarchy() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Joint::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (IsActiveInHierarchy())
        Create();
    else
        Cleanup();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* connected = m_ConnectedBody.Resolve();
    if (gameObject != nullptr && connected != nullptr && connected == gameObject->QueryComponent<Rigidbody>())
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Super::Reset();
    m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    AABB bounds;
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
        m_Anchor = Vector3f(0.0f, bounds.GetCenter().y + bounds.GetExtent().y, 0.0f);
    m_ConnectedAnchor = Vector3f(0.0f, 0.0f, 0.0f);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
}

void Joint::Deactivate(int operation)
{
    Cleanup();
    Super::Deactivate(operation);
}

void Joint::Cleanup()
{
    if (m_Joint == nullptr)
        return;
    NxJoint* joint = m_Joint;
    m_Joint = nullptr;
    joint->getScene().releaseJoint(*joint);
}

bool Joint::IsSimulating() const
{
    return m_Joint != nullptr && m_Joint->getState() == NX_JS_SIMULATING;
}

Rigidbody* Joint::ActiveConnectedBody() const
{
    Rigidbody* body = m_ConnectedBody.Resolve();
    if (body == nullptr)
        return nullptr;
    const GameObject* gameObject = body->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() ? body : nullptr;
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ApplyAxes(1);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ApplyAxes(2);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    ApplyAxes(2);
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure)
{
    m_AutoConfigureConnectedAnchor = autoConfigure;
    ApplyAxes(3);
}

void Joint::SetEnableCollision(bool enable)
{
    m_EnableCollision = enable;
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    if (m_Joint != nullptr)
        m_Joint->setBreakable(JointLimitToKit(m_BreakForce), JointLimitToKit(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_Joint != nullptr)
        m_Joint->setBreakable(JointLimitToKit(m_BreakForce), JointLimitToKit(m_BreakTorque));
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    if (body.GetInstanceID() != m_ConnectedBody.GetInstanceID())
        m_ConnectedBody = body;
    if (IsActiveInHierarchy())
        Create();
}

void Joint::CalculateGlobalHingeSpace(Vector3f& anchor, Vector3f& axis, Vector3f& normal) const
{
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    const Transform& transform = OwnTransform();
    anchor = transform.TransformPoint(m_Anchor);
    Vector3f localNormal = Cross(localAxis, m_Anchor);
    OrthoNormalize(&localAxis, &localNormal);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
}

Vector3f Joint::CalculateGlobalConnectedAnchor(bool autoConfigure)
{
    Rigidbody* connected = m_ConnectedBody.Resolve();
    const Transform* other = connected != nullptr ? connected->GetGameObject().GetTransformPtr() : nullptr;
    if (autoConfigure)
    {
        const Vector3f world = OwnTransform().TransformPoint(m_Anchor);
        if (other == nullptr)
        {
            m_ConnectedAnchor = world;
            return world;
        }
        m_ConnectedAnchor = other->InverseTransformPoint(world);
        return other->TransformPoint(m_ConnectedAnchor);
    }
    return other != nullptr ? other->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::SetupAxes(NxJointDesc& desc, int mask)
{
    Vector3f anchor, axis, normal;
    CalculateGlobalHingeSpace(anchor, axis, normal);
    const Vector3f connectedAnchor = CalculateGlobalConnectedAnchor(m_AutoConfigureConnectedAnchor);
    const Transform& own = OwnTransform();
    const Vector3f position = own.GetPosition();
    if (mask & 2)
        desc.localAnchor[0] = ToNx(own.InverseTransformDirection(anchor - position));
    if (mask & 1)
    {
        desc.localAxis[0] = ToNx(own.InverseTransformDirection(axis));
        desc.localNormal[0] = ToNx(own.InverseTransformDirection(normal));
    }
    Rigidbody* connected = m_ConnectedBody.Resolve();
    const Transform* other = connected != nullptr ? connected->GetGameObject().GetTransformPtr() : nullptr;
    if (other == nullptr)
    {
        // Actor 1 is the world: its frame is the world's.
        if (mask & 2)
            desc.localAnchor[1] = ToNx(connectedAnchor);
        if (mask & 1)
        {
            desc.localAxis[1] = ToNx(axis);
            desc.localNormal[1] = ToNx(normal);
        }
        return;
    }
    if (mask & 2)
        desc.localAnchor[1] = ToNx(other->InverseTransformDirection(connectedAnchor - other->GetPosition()));
    if (mask & 1)
    {
        desc.localAxis[1] = ToNx(other->InverseTransformDirection(axis));
        desc.localNormal[1] = ToNx(other->InverseTransformDirection(normal));
    }
}

bool Joint::FinishCreate(NxJointDesc& desc, int ownSlot)
{
    desc.maxForce = JointLimitToKit(m_BreakForce);
    desc.maxTorque = JointLimitToKit(m_BreakTorque);
    desc.userData = this;
    if (m_EnableCollision)
        desc.jointFlags |= NX_JF_COLLISION_ENABLED;
    else
        desc.jointFlags &= ~static_cast<NxU32>(NX_JF_COLLISION_ENABLED);
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* own = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    // The components keep a body beside a joint; without one there is nothing to join.
    m_FramesJustSetUp = false;
    if (own == nullptr)
    {
        Cleanup();
        return false;
    }
    own->CreateActor(true);
    own->SetPoseFromTransform();
    NxActor* actors[2] = {nullptr, nullptr};
    actors[ownSlot] = own->GetActor();
    if (Rigidbody* connected = ActiveConnectedBody(); connected != nullptr && connected != own)
    {
        connected->CreateActor(true);
        connected->SetPoseFromTransform();
        actors[1 - ownSlot] = connected->GetActor();
    }
    if (desc.actor[0] != actors[0] || desc.actor[1] != actors[1])
    {
        Cleanup();
        desc.actor[0] = actors[0];
        desc.actor[1] = actors[1];
    }
    m_FramesJustSetUp = !m_AxesSetUp || m_Joint == nullptr;
    if (m_FramesJustSetUp)
    {
        SetupAxes(desc, 3);
        m_AxesSetUp = true;
    }
    return true;
}

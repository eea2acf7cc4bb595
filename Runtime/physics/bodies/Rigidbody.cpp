/*
 * Ties a game object's body settings to an actor of the physics kit. Fields hold the serialized
 * settings, while getters read the actor when there is one, and a null m_Actor is a normal state
 * that the methods check for. AwakeAfterLoad creates the actor in the main or the inactive scene,
 * pushes the settings, takes the pose from the transform and then has the colliders rebuilt. Later
 * transform changes arrive through OnTransformChanged, and script calls move the actor directly.
 * Deactivate shifts the actor to the inactive scene, and ReleaseActor detaches its colliders
 * before giving it up.
 */
#include "Runtime/physics/bodies/Rigidbody.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/AnimatorRootMotion.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/contacts/ContactReportGroup.h"
#include "Runtime/physics/controller/ControllerManager.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

IMPLEMENT_CLASS_WITH_CALLBACKS(Rigidbody, &Rigidbody::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

namespace
{
/// The change came from a legacy animation that animates physics.
constexpr int kAnimatedPhysicsBit = 16;
// The six freeze flags, 2 + 4 + 8 + 16 + 32 + 64 = 126. The values equal the kit's body flags, so
// a constraint mask can be or-ed straight into a body descriptor.
constexpr int kFreezeBits = 0x7E;
// The upper three of those flags, 16 + 32 + 64 = 112.
constexpr int kFreezeRotationBits = 0x70;
constexpr float kBodyWakeCounter = 0.4f;
constexpr int kRaycastColliderClassID = 140;
constexpr int kBodyDefaultSolverIterations = 6;

// The ignored body counts as absent, which lets a caller search as if it were already gone.
Rigidbody* UsableBodyOf(GameObject& gameObject, const Rigidbody* ignore)
{
    Rigidbody* body = gameObject.QueryComponent<Rigidbody>();
    if (body == nullptr || body == ignore || !gameObject.IsActive())
        return nullptr;
    return body;
}

// Triggers and raycast colliders add no mass. A shape that maps to no collider still counts.
bool ShapeCountsForMass(NxShape& shape)
{
    if ((shape.getFlags() & NX_TRIGGER_ENABLE) != 0)
        return false;
    const Collider* collider = ColliderOfShape(shape);
    return collider == nullptr || collider->GetClassID() != kRaycastColliderClassID;
}
} // namespace

// Finds the nearest usable body, first on the object itself and then up through its parents. An
// inactive object or the ignored body does not end the walk; the search goes on with the next
// parent.
Rigidbody* FindAttachedRigidbody(GameObject& gameObject, const Rigidbody* ignore)
{
    if (Rigidbody* own = UsableBodyOf(gameObject, ignore))
        return own;
    Transform* transform = gameObject.GetTransformPtr();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        if (GameObject* parentObject = parent->GetGameObjectPtr())
        {
            if (Rigidbody* body = UsableBodyOf(*parentObject, ignore))
                return body;
        }
    }
    return nullptr;
}

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_Mass(1.0f),
      m_Drag(0.0f),
      m_AngularDrag(0.05f),
      m_UseGravity(true),
      m_IsKinematic(false),
      m_Constraints(0),
      m_CollisionDetection(0),
      m_Interpolate(kRigidbodyNoInterpolation)
{
}

// The colliders are cleaned up but not recreated, since the body is going away. ReleaseActor
// returns early without an actor, so the depth bucket is left separately.
Rigidbody::~Rigidbody()
{
    ReleaseActor(false);
    LeaveDepthBucket();
}

void Rigidbody::InitializeClass()
{
    RegisterMessageHandler<Rigidbody, &Rigidbody::OnTransformChanged>(kOnTransformChanged, kMessageParameterInt);
    RegisterMessageHandler<Rigidbody, &Rigidbody::OnAnimatorMoveBuiltin>(kOnAnimatorMoveBuiltin,
                                                                         kMessageParameterAnimatorRootMotion);
}

// Applies one frame of animator root motion. A kinematic body is placed at the new pose outright;
// a dynamic one gets a velocity that covers the same distance, so collisions still act on it. The
// handled flag keeps a second receiver from applying the same motion again, and it stays unset
// when this body has no actor or the motion is not finite.
void Rigidbody::OnAnimatorMoveBuiltin(MessageData& data)
{
    AnimatorRootMotion* motion = data.GetPointer<AnimatorRootMotion>();
    if (m_Actor == nullptr || motion == nullptr || motion->handled || !IsFiniteRootMotion(*motion))
        return;
    if (GetIsKinematic())
    {
        SetPosition(GetPosition() + motion->deltaPosition);
        SetRotation(motion->targetRotation);
    }
    else
    {
        const Vector3f up = GetRotation() * Vector3f(0.0f, 1.0f, 0.0f);
        const Vector3f current = GetVelocity();
        const Vector3f animated = motion->deltaPosition * ControllerInverseFrameTime();
        const float w = motion->gravityWeight;
        // Blends along the body's own up axis: the weight w swaps the animated up speed for the
        // current one. With up (0, 1, 0), animated (1, 0.5, 0), current (0, -3, 0) and w = 1 the
        // result is (1, -3, 0), so the fall goes on; with w = 0 the same formula gives the
        // animated velocity unchanged.
        const Vector3f velocity = animated - up * (w * Dot(up, animated)) + up * (w * Dot(up, current));
        if (GetUseGravity())
        {
            const Vector3f gravity = GetPhysicsManagerPtr() != nullptr ? GetPhysicsManagerPtr()->GetGravity()
                                                                       : Vector3f(0.0f, 0.0f, 0.0f);
            // Cancels the part of gravity the animation does not leave to
            // physics, for any mass: as an acceleration, not a force.
            AddForce(gravity * -(1.0f - w), NX_ACCELERATION);
        }
        SetVelocity(velocity);
        // MoveRotation rather than SetRotation: on a dynamic body it does not mark the
        // interpolation to be skipped, so the turn stays smooth.
        MoveRotation(motion->targetRotation);
    }
    motion->handled = true;
}

Transform* Rigidbody::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

// Puts back the constructor's defaults in the fields. The values reach an existing actor through
// the setters that AwakeAfterLoad calls.
void Rigidbody::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.05f;
    m_UseGravity = true;
    m_IsKinematic = false;
    m_Constraints = 0;
    m_CollisionDetection = 0;
    m_Interpolate = kRigidbodyNoInterpolation;
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that a NaN mass, for which every comparison is false, is
    // replaced too.
    if (!(m_Mass > kMinMass))
        m_Mass = kMinMass;
}

// Makes sure the actor exists in the main scene (active) or the inactive one. It does nothing if
// the actor is already there or if the scene does not exist. An actor in the other scene is
// released and built anew from its saved body state. The pose is not set here: AwakeAfterLoad
// places an active body afterwards.
void Rigidbody::CreateActor(bool active)
{
    if (m_Actor != nullptr && m_InMainScene == active)
        return;
    NxScene* scene = active ? GetPhysicsScene() : GetInactivePhysicsScene();
    if (scene == nullptr)
        return;
    NxBodyDesc bodyDesc;
    // Starting values for a new body. When an actor changes scene, saveBodyToDesc writes its own
    // state over the descriptor further down.
    bodyDesc.wakeUpCounter = kBodyWakeCounter;
    bodyDesc.angularDamping = 0.05f;
    bodyDesc.contactReportThreshold = NX_MAX_REAL;
    bodyDesc.flags = NX_BF_VISUALIZATION | NX_BF_ENERGY_SLEEP_TEST;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    bodyDesc.solverIterationCount =
        static_cast<NxU32>(manager != nullptr ? manager->GetSolverIterationCount() : kBodyDefaultSolverIterations);
    if (m_Actor != nullptr)
    {
        // Velocities, flags and mass properties carry over to the other scene.
        m_Actor->saveBodyToDesc(bodyDesc);
        ReleaseActor(true);
    }
    else
    {
        // The descriptor has no shapes to work out an inertia from, so mass and tensor must both
        // be given. UpdateMassDistribution can replace them once shapes are there.
        bodyDesc.massSpaceInertia = NxVec3(1.0f, 1.0f, 1.0f);
        bodyDesc.mass = std::max(m_Mass, kMinMass);
        bodyDesc.linearDamping = m_Drag;
        bodyDesc.angularDamping = m_AngularDrag;
        if (!m_UseGravity)
            bodyDesc.flags |= NX_BF_DISABLE_GRAVITY;
        if (m_IsKinematic)
            bodyDesc.flags |= NX_BF_KINEMATIC;
        bodyDesc.flags |= static_cast<NxU32>(m_Constraints & kFreezeBits);
        // The shapes made from here on use this mode, so SetCollisionDetectionMode sees no change
        // when AwakeAfterLoad passes it the same value.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    NxActorDesc desc;
    desc.body = &bodyDesc;
    // The actor points back to its component, so this object must outlive it; the destructor
    // releases the actor.
    desc.userData = this;
    m_Actor = scene->createActor(desc);
    if (m_Actor == nullptr)
        return;
    m_InMainScene = active;
    if (active)
    {
        // The contact report group belongs to the actor, so a new one has to be given the group
        // for the messages the game object handles now.
        if (GameObject* gameObject = GetGameObjectPtr())
            OnSupportedMessagesChanged(gameObject->GetSupportedMessages());
        UpdateDepthBucket();
    }
    else
        LeaveDepthBucket();
    UpdateInterpolationNode();
}

// Gives up the actor and everything tied to it: the colliders' shapes, the interpolation link and
// the depth bucket. With recreateColliders set, the colliders that are active and enabled are
// created again after the actor has gone.
void Rigidbody::ReleaseActor(bool recreateColliders)
{
    if (m_Actor == nullptr)
        return;
    // Colliders are gathered before the first Cleanup, so the actor's shape array is not walked
    // while shapes are being removed. A collider with several shapes is listed once.
    std::vector<Collider*> colliders;
    const NxU32 shapeCount = m_Actor->getNbShapes();
    NxShape* const* shapes = m_Actor->getShapes();
    for (NxU32 i = 0; i < shapeCount; ++i)
    {
        Collider* collider = ColliderOfShape(*shapes[i]);
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    for (Collider* collider : colliders)
        collider->Cleanup();
    NxActor* actor = m_Actor;
    // Cleared before the release, so code reached from here on sees a body without an actor rather
    // than a dangling pointer.
    m_Actor = nullptr;
    actor->getScene().releaseActor(*actor);
    m_InMainScene = false;
    if (recreateColliders)
    {
        for (Collider* collider : colliders)
        {
            if (collider->IsActiveAndEnabled())
                collider->Create(this);
        }
    }
    // With no actor and m_InMainScene false the node is no longer wanted, so this call unlinks it.
    UpdateInterpolationNode();
    m_AppliedCollisionDetection = m_CollisionDetection;
    LeaveDepthBucket();
}

// Brings the actor in line with the fields after a load, an activation or an edit. The order
// matters: the actor must exist before the setters can reach it, and SetIsKinematic clears
// m_PoseFromTransform, which SetPoseFromTransform then sets again for an active kinematic body.
void Rigidbody::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    CreateActor(active);
    // CreateActor copies the fields only into a brand new actor. An actor that already existed
    // gets changed values through these setters.
    if ((mode & kDidLoadFromDisk) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationNode();
    if (active)
        SetPoseFromTransform();
    if (!GetIsKinematic())
        m_PoseFromTransform = false;
    // Activation, and a body added from code: the colliders below attach to it.
    if ((mode & (kActivateAwakeFromLoad | kInstantiateOrCreateFromCodeAwakeFromLoad)) != 0)
    {
        if (Transform* transform = GetTransformPtr())
        {
            MessageData data;
            transform->BroadcastEngineMessage(kForceRecreateCollider, data);
        }
    }
    UpdateDepthBucket();
}

void Rigidbody::Deactivate(int operation)
{
    // The base class goes first. For other operations than destruction the actor then moves to the
    // inactive scene, keeping its velocities and mass for the next activation.
    Super::Deactivate(operation);
    // Hierarchy destruction: the actor goes with the body.
    if (operation != 3)
        CreateActor(false);
    LeaveDepthBucket();
}

void Rigidbody::OnSupportedMessagesChanged(int mask)
{
    Super::OnSupportedMessagesChanged(mask);
    if (m_Actor != nullptr)
        m_Actor->setGroup(ContactReportGroupFor(mask));
}

// Files the body under its transform's depth in the hierarchy. It leaves the old bucket first, so
// a call after a change of depth moves the body instead of listing it twice. A body outside the
// main scene ends up in no bucket.
void Rigidbody::UpdateDepthBucket()
{
    LeaveDepthBucket();
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Transform* transform = GetTransformPtr();
    if (manager == nullptr || m_Actor == nullptr || !m_InMainScene || transform == nullptr)
        return;
    manager->AddRigidbodyToDepthBucket(transform->GetDepth(), *this);
}

void Rigidbody::LeaveDepthBucket()
{
    // A negative index means the body is in no bucket, so a repeated call does nothing.
    if (m_DepthBucket < 0)
        return;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RemoveRigidbodyFromDepthBucket(*this);
    m_DepthBucket = -1;
}

// Links or unlinks the body in the manager's list of interpolated bodies. It is wanted when a mode
// is set and the actor is in the main scene. The linked flag is compared first, so callers can
// call this after any change without adding the body twice.
void Rigidbody::UpdateInterpolationNode()
{
    const bool wanted = m_Interpolate != kRigidbodyNoInterpolation && m_InMainScene && m_Actor != nullptr;
    if (wanted == m_InterpolationNode.linked)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (wanted)
    {
        // Without a manager linked stays false, and a later call tries again.
        if (manager == nullptr)
            return;
        // Starts from a fresh node, so a skip mark or other state of an earlier link does not
        // carry over.
        m_InterpolationNode = RigidbodyInterpolationNode();
        manager->AddInterpolatedBody(*this);
        m_InterpolationNode.linked = true;
        return;
    }
    if (manager != nullptr)
        manager->RemoveInterpolatedBody(*this);
    m_InterpolationNode.linked = false;
}

void Rigidbody::SetPoseFromTransform()
{
    Transform* transform = GetTransformPtr();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    const NxMat34 pose = PoseToNx(position, rotation);
    m_Actor->setGlobalPose(pose);
    if (GetIsKinematic())
    {
        // A kinematic body also gets the pose as its move target; otherwise a target set earlier
        // could pull it away again in the next step.
        m_Actor->moveGlobalPose(pose);
        m_PoseFromTransform = true;
    }
}

// Carries a transform change over to the actor, touching just the part that changed: the whole
// pose, the rotation or the position. A dynamic body is set in place and its interpolation
// skipped, so it does not slide in from the old pose. A kinematic body gets a move target as well.
void Rigidbody::OnTransformChanged(MessageData& data)
{
    if (m_Actor == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool kinematic = GetIsKinematic();
    // While the manager has transform messages switched off, an awake dynamic body ignores them.
    // Kinematic and sleeping bodies still follow their transform.
    if (manager != nullptr && !manager->GetTransformMessagesEnabled() && !kinematic && !m_Actor->isSleeping())
        return;
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return;
    const int mask = data.GetInt();
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    // A legacy animation that animates physics sets only the move target, so a kinematic body
    // travels there during the step and can push others. Any other change places it there at once.
    const bool teleport = (mask & kAnimatedPhysicsBit) == 0;
    // A change of scale takes this branch even without a move or a turn, and sends the full pose.
    if (((mask & PositionChanged) && (mask & RotationChanged)) || (mask & ScaleChanged))
    {
        const NxMat34 pose = PoseToNx(position, rotation);
        if (kinematic)
        {
            if (teleport)
                m_Actor->setGlobalPose(pose);
            m_Actor->moveGlobalPose(pose);
            m_PoseFromTransform = true;
        }
        else
        {
            m_Actor->setGlobalPose(pose);
            m_InterpolationNode.skip = true;
        }
    }
    else if (mask & RotationChanged)
    {
        if (kinematic)
        {
            if (teleport)
                m_Actor->setGlobalOrientationQuat(ToNx(rotation));
            m_Actor->moveGlobalOrientationQuat(ToNx(rotation));
            m_PoseFromTransform = true;
        }
        else
        {
            m_Actor->setGlobalOrientationQuat(ToNx(rotation));
            m_InterpolationNode.skip = true;
        }
    }
    else if (mask & PositionChanged)
    {
        if (kinematic)
        {
            if (teleport)
                m_Actor->setGlobalPosition(ToNx(position));
            m_Actor->moveGlobalPosition(ToNx(position));
            m_PoseFromTransform = true;
        }
        else
        {
            m_Actor->setGlobalPosition(ToNx(position));
            m_InterpolationNode.skip = true;
        }
    }
}

// Works out centre of mass and inertia from the shapes for the body's total mass. Once a script
// has set any of them by hand, m_AutomaticMassProperties is false and the call leaves the actor
// alone.
void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr || !m_AutomaticMassProperties)
        return;
    const NxU32 shapeCount = m_Actor->getNbShapes();
    NxShape* const* shapes = m_Actor->getShapes();
    bool anyCounts = false;
    for (NxU32 i = 0; i < shapeCount && !anyCounts; ++i)
        anyCounts = ShapeCountsForMass(*shapes[i]);
    const float mass = std::max(m_Mass, kMinMass);
    if (anyCounts)
    {
        // A density of 0 tells the kit to use the total mass given as the second argument.
        m_Actor->updateMassFromShapes(0.0f, mass);
        return;
    }
    // With no shape that counts, such as a body holding only triggers, the centre goes to the
    // origin and the inertia is 1 on each axis.
    m_Actor->setMass(mass);
    m_Actor->setCMassOffsetLocalPosition(NxVec3(0.0f, 0.0f, 0.0f));
    m_Actor->setMassSpaceInertiaTensor(NxVec3(1.0f, 1.0f, 1.0f));
}

void Rigidbody::RecreateColliderShapes()
{
    if (m_Actor == nullptr)
        return;
    // The list is complete before the first ReCreate, since recreating a collider changes the
    // shapes being walked.
    std::vector<Collider*> colliders;
    const NxU32 shapeCount = m_Actor->getNbShapes();
    NxShape* const* shapes = m_Actor->getShapes();
    for (NxU32 i = 0; i < shapeCount; ++i)
    {
        Collider* collider = ColliderOfShape(*shapes[i]);
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    for (Collider* collider : colliders)
        collider->ReCreate();
}

// Settings.

float Rigidbody::GetMass() const
{
    // The actor's mass wins, since SetDensity changes it without touching m_Mass.
    return m_Actor != nullptr ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetMass(float mass)
{
    if (!std::isfinite(mass))
    {
        // The kit refuses it (reported once) and keeps the old mass; so does the body.
        if (m_Actor != nullptr)
            m_Actor->setMass(mass);
        return;
    }
    // Zero and negative masses are raised to the minimum.
    m_Mass = std::max(mass, kMinMass);
    if (m_Actor == nullptr)
        return;
    // The inertia depends on the mass, so in automatic mode both are worked out together. With
    // mass properties set by hand only the mass changes.
    if (m_AutomaticMassProperties)
        UpdateMassDistribution();
    else
        m_Actor->setMass(m_Mass);
}

void Rigidbody::SetDensity(float density)
{
    // The total mass of 0 makes the kit derive the mass from density and shape volume, the reverse
    // of the call in UpdateMassDistribution.
    if (m_Actor != nullptr)
        m_Actor->updateMassFromShapes(density, 0.0f);
}

float Rigidbody::GetDrag() const
{
    return m_Actor != nullptr ? m_Actor->getLinearDamping() : m_Drag;
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

float Rigidbody::GetAngularDrag() const
{
    return m_Actor != nullptr ? m_Actor->getAngularDamping() : m_AngularDrag;
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

bool Rigidbody::GetUseGravity() const
{
    return m_Actor != nullptr ? !m_Actor->readBodyFlag(NX_BF_DISABLE_GRAVITY) : m_UseGravity;
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    if (m_Actor == nullptr)
        return;
    if (use)
    {
        // The body is also woken, since one that fell asleep without gravity would otherwise stay
        // where it hangs. Switching gravity off does not wake it.
        m_Actor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
        m_Actor->wakeUp(kBodyWakeCounter);
    }
    else
        m_Actor->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
}

bool Rigidbody::GetIsKinematic() const
{
    return m_Actor != nullptr ? m_Actor->readBodyFlag(NX_BF_KINEMATIC) : m_IsKinematic;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor != nullptr)
    {
        if (kinematic)
            m_Actor->raiseBodyFlag(NX_BF_KINEMATIC);
        else
            m_Actor->clearBodyFlag(NX_BF_KINEMATIC);
    }
    UpdateInterpolationNode();
    // Setting the switch forgets that the pose came from the transform.
    m_PoseFromTransform = false;
}

int Rigidbody::GetConstraints() const
{
    if (m_Actor == nullptr)
        return m_Constraints;
    // Puts the mask together from the actor's flags, doubling the bit from 2 to 64 to visit each
    // of the six.
    int constraints = 0;
    for (int bit = 2; bit <= 64; bit <<= 1)
    {
        if (m_Actor->readBodyFlag(static_cast<NxBodyFlag>(bit)))
            constraints |= bit;
    }
    return constraints;
}

// Replaces all six freeze flags with the given mask; bits outside it are dropped. The old flags
// must be read before they are cleared, as the wake-up depends on them: going from 112 to 16
// releases 96 and wakes the body, while going from 16 to 112 releases nothing.
void Rigidbody::SetConstraints(int constraints)
{
    constraints &= kFreezeBits;
    if (m_Actor != nullptr)
    {
        // Releasing a frozen axis wakes the body; freezing more does not.
        if ((GetConstraints() & ~constraints) != 0)
            m_Actor->wakeUp(kBodyWakeCounter);
        for (int bit = 2; bit <= 64; bit <<= 1)
            m_Actor->clearBodyFlag(static_cast<NxBodyFlag>(bit));
        for (int bit = 2; bit <= 64; bit <<= 1)
        {
            if (constraints & bit)
                m_Actor->raiseBodyFlag(static_cast<NxBodyFlag>(bit));
        }
    }
    m_Constraints = constraints;
}

bool Rigidbody::GetFreezeRotation() const
{
    // True when all three rotation axes are frozen; two of them, such as 48, give false.
    return (GetConstraints() & kFreezeRotationBits) == kFreezeRotationBits;
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // The position flags are kept either way.
    SetConstraints(freeze ? GetConstraints() | kFreezeRotationBits : GetConstraints() & ~kFreezeRotationBits);
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the mode the shapes were built with, not with the field, because loading may
    // already have written the new mode into the field.
    if (mode == m_AppliedCollisionDetection)
    {
        m_CollisionDetection = mode;
        return;
    }
    m_CollisionDetection = mode;
    // Recorded before the rebuild, so a further call with the same mode does not rebuild the
    // shapes again.
    m_AppliedCollisionDetection = mode;
    RecreateColliderShapes();
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = static_cast<std::uint8_t>(mode);
    UpdateInterpolationNode();
}

// Motion.

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setLinearVelocity(ToNx(velocity));
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setAngularVelocity(ToNx(velocity));
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getGlobalPosition()) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Teleports the body. A kinematic one gets the position as its move target too, so an older target
// does not drag it back; a dynamic one skips interpolation for the jump.
void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (GetIsKinematic())
    {
        m_Actor->setGlobalPosition(ToNx(position));
        m_Actor->moveGlobalPosition(ToNx(position));
        m_PoseFromTransform = false;
        return;
    }
    m_InterpolationNode.skip = true;
    m_Actor->setGlobalPosition(ToNx(position));
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? ToQuaternionf(m_Actor->getGlobalOrientationQuat()) : Quaternionf::identity;
}

void Rigidbody::SetRotation(const Quaternionf& scriptRotation)
{
    if (m_Actor == nullptr)
        return;
    const Quaternionf rotation = UnitRotation(scriptRotation);
    if (GetIsKinematic())
    {
        m_Actor->setGlobalOrientationQuat(ToNx(rotation));
        m_Actor->moveGlobalOrientationQuat(ToNx(rotation));
        m_PoseFromTransform = false;
        return;
    }
    m_InterpolationNode.skip = true;
    m_Actor->setGlobalOrientationQuat(ToNx(rotation));
}

// The smooth counterpart of SetPosition. A kinematic body travels to the target during the step; a
// dynamic one is set at once, but without the skip mark, so interpolation covers the gap.
void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (GetIsKinematic())
    {
        m_Actor->moveGlobalPosition(ToNx(position));
        m_PoseFromTransform = false;
    }
    else
        m_Actor->setGlobalPosition(ToNx(position));
}

// Follows the same rule as MovePosition: a move target for a kinematic body, a direct change
// without a skip mark for a dynamic one.
void Rigidbody::MoveRotation(const Quaternionf& scriptRotation)
{
    if (m_Actor == nullptr)
        return;
    const Quaternionf rotation = UnitRotation(scriptRotation);
    if (GetIsKinematic())
    {
        m_Actor->moveGlobalOrientation(RotationToNx(rotation));
        m_PoseFromTransform = false;
    }
    else
        m_Actor->setGlobalOrientation(RotationToNx(rotation));
}

// Mass properties.

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getCMassLocalPosition()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    if (m_Actor == nullptr)
        return;
    // From here on changes of shapes no longer overwrite the centre, and SetMass changes the mass
    // alone.
    m_AutomaticMassProperties = false;
    m_Actor->setCMassOffsetLocalPosition(ToNx(center));
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getCMassGlobalPosition()) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getMassSpaceInertiaTensor()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    if (m_Actor == nullptr)
        return;
    m_AutomaticMassProperties = false;
    // The negated test also turns away a tensor with a NaN in it. One component at or below the
    // minimum is enough: (1, 0, 1) is refused with an error and the actor keeps its old tensor.
    if (!(tensor.x > kMinInertia && tensor.y > kMinInertia && tensor.z > kMinInertia))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    m_Actor->setMassSpaceInertiaTensor(ToNx(tensor));
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
    return m_Actor != nullptr ? ToQuaternionf(m_Actor->getCMassLocalOrientation()) : Quaternionf::identity;
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    m_AutomaticMassProperties = false;
    m_Actor->setCMassOffsetLocalOrientation(RotationToNx(UnitRotation(rotation)));
}

// Switches.

bool Rigidbody::GetDetectCollisions() const
{
    // This switch has no field of its own: without an actor it reads as on, and setting it then
    // has no effect.
    return m_Actor == nullptr || !m_Actor->readActorFlag(NX_AF_DISABLE_COLLISION);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (m_Actor == nullptr)
        return;
    if (detect)
        m_Actor->clearActorFlag(NX_AF_DISABLE_COLLISION);
    else
        m_Actor->raiseActorFlag(NX_AF_DISABLE_COLLISION);
}

bool Rigidbody::GetUseConeFriction() const
{
    return m_Actor == nullptr || !m_Actor->readActorFlag(NX_AF_FORCE_CONE_FRICTION);
}

void Rigidbody::SetUseConeFriction(bool use)
{
    if (m_Actor == nullptr)
        return;
    if (use)
        m_Actor->clearActorFlag(NX_AF_FORCE_CONE_FRICTION);
    else
        m_Actor->raiseActorFlag(NX_AF_FORCE_CONE_FRICTION);
}

// Sleep and solver.

void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->putToSleep();
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->isSleeping();
}

void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr)
        m_Actor->wakeUp(kBodyWakeCounter);
}

int Rigidbody::GetSolverIterationCount() const
{
    return m_Actor != nullptr ? static_cast<int>(m_Actor->getSolverIterationCount()) : 0;
}

void Rigidbody::SetSolverIterationCount(int count)
{
    // Clamped before the cast, because a negative count would turn into a huge unsigned one. Both
    // 0 and -5 become 1.
    if (m_Actor != nullptr)
        m_Actor->setSolverIterationCount(static_cast<NxU32>(std::max(count, 1)));
}

// The sleep thresholds and the top angular speed live in the actor alone. Without one the getters
// return 0 and the setters do nothing.
float Rigidbody::GetSleepVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getSleepLinearVelocity() : 0.0f;
}

void Rigidbody::SetSleepVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepLinearVelocity(velocity);
}

float Rigidbody::GetSleepAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getSleepAngularVelocity() : 0.0f;
}

void Rigidbody::SetSleepAngularVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepAngularVelocity(velocity);
}

float Rigidbody::GetMaxAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getMaxAngularVelocity() : 0.0f;
}

void Rigidbody::SetMaxAngularVelocity(float velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setMaxAngularVelocity(velocity);
}

// Forces.

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // Kinematic bodies ignore forces, here and in the four methods after it. The last argument
    // wakes a sleeping body so that the force takes effect.
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addForce(ToNx(force), static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addLocalForce(ToNx(force), static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addTorque(ToNx(torque), static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addLocalTorque(ToNx(torque), static_cast<NxForceMode>(mode), true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (m_Actor != nullptr && !GetIsKinematic())
        m_Actor->addForceAtPos(ToNx(force), ToNx(position), static_cast<NxForceMode>(mode), true);
}

// Pushes the body away from a point, at the nearest point of its shapes' bounds, so an off-centre
// hit also makes it spin. The strength falls off linearly: with radius 10 and the bounds 4 away, 1
// - 4 / 10 leaves 0.6 of the force, and from 10 on nothing. Kinematic bodies are left out by
// AddForceAtPosition.
void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier,
                                  int mode)
{
    if (m_Actor == nullptr)
        return;
    float squaredDistance = 0.0f;
    Vector3f point = ClosestPointOnBounds(position, squaredDistance);
    Vector3f origin = position;
    if (upwardsModifier != 0.0f)
    {
        // Lowering the origin tilts the push upwards: a blast at height 0 with a modifier of 2
        // pushes as if from -2. The falloff keeps the distance to the real position, which is why
        // the second distance is dropped.
        origin = Vector3f(position.x, position.y - upwardsModifier, position.z);
        float ignored = 0.0f;
        point = ClosestPointOnBounds(origin, ignored);
    }
    // A radius of almost zero means no falloff, and it also avoids a division by zero.
    const float attenuation = radius <= 1e-5f ? 1.0f : 1.0f - std::min(1.0f, std::sqrt(squaredDistance) / radius);
    Vector3f direction = point - origin;
    const float length = Magnitude(direction);
    // When the origin lies on the closest point there is no direction to normalise, so the push
    // goes straight up.
    direction = length > 1e-5f ? direction / length : Vector3f(0.0f, 1.0f, 0.0f);
    AddForceAtPosition(direction * (attenuation * force), point, mode);
}

Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getPointVelocity(ToNx(worldPoint))) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getLocalPointVelocity(ToNx(localPoint)))
                              : Vector3f(0.0f, 0.0f, 0.0f);
}

// Returns the closest point on the world-aligned boxes of the shapes, not on their real surfaces,
// and the squared distance to it. Without an actor the point itself comes back with an infinite
// distance; without shapes the centre of mass stands in.
Vector3f Rigidbody::ClosestPointOnBounds(const Vector3f& point, float& squaredDistance) const
{
    squaredDistance = std::numeric_limits<float>::infinity();
    if (m_Actor == nullptr)
        return point;
    const NxU32 shapeCount = m_Actor->getNbShapes();
    if (shapeCount == 0)
    {
        const Vector3f center = GetWorldCenterOfMass();
        squaredDistance = SqrMagnitude(center - point);
        return center;
    }
    NxShape* const* shapes = m_Actor->getShapes();
    Vector3f best = point;
    for (NxU32 i = 0; i < shapeCount; ++i)
    {
        NxBounds3 bounds;
        shapes[i]->getWorldBounds(bounds);
        const Vector3f min = ToVector3f(bounds.min);
        const Vector3f max = ToVector3f(bounds.max);
        Vector3f closest;
        float distance;
        // The box is passed as centre and half size: bounds from (0, 0, 0) to (4, 2, 2) become
        // centre (2, 1, 1) and extent (2, 1, 1).
        ClosestPointToAABB(point, AABB((min + max) * 0.5f, (max - min) * 0.5f), closest, distance);
        // Starting from infinity, the first shape with a finite distance is taken, and on a tie
        // the earlier shape stays.
        if (distance < squaredDistance)
        {
            squaredDistance = distance;
            best = closest;
        }
    }
    return best;
}

/*
 * Moves an upright capsule through the world with the kit's character controller and keeps the
 * Transform in step with it. Create fills a descriptor from the stored fields, and m_Shape is
 * borrowed from the controller's actor. Control runs both ways: outside Transform changes
 * reposition the controller through TransformChanged, while Move lets the controller lead and
 * writes the result back. SimpleMove and the animator's root motion both go through Move, which
 * also delivers hit messages and records the collision flags and velocity.
 */
#include "Runtime/physics/controller/CharacterController.h"

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/AnimatorRootMotion.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics/controller/ControllerManager.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"

#include "PhysicsKit/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

IMPLEMENT_CLASS_WITH_CALLBACKS(CharacterController, &CharacterController::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

namespace
{
// These two select position and scale in the change mask given to TransformChanged; kBelow is
// tested in the flags that the kit's move returns.
constexpr int kControllerPositionBit = 1;
constexpr int kControllerScaleBit = 8;
constexpr unsigned kBelow = 4u;
constexpr float kSmallestSize = 1e-5f;

Vector3f ToVector3f(const NxExtendedVec3& p)
{
    return Vector3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

float HorizontalScale(const Vector3f& scale)
{
    // The capsule is round, so the larger horizontal scale decides: scale (2, 5, -3) gives 3. The
    // y scale affects the height alone.
    return std::max(std::fabs(scale.x), std::fabs(scale.z));
}
} // namespace

CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_MinMoveDistance(0.0f), m_SkinWidth(0.08f), m_SlopeLimit(45.0f), m_StepOffset(0.3f),
      m_Height(2.0f), m_Radius(0.3f), m_Center(0.0f, 0.0f, 0.0f), m_Velocity(0.0f, 0.0f, 0.0f),
      m_GroundedMoveVelocity(0.0f, 0.0f, 0.0f)
{
}

CharacterController::~CharacterController()
{
    // The class is named outright because a virtual call in a destructor would not reach a derived
    // override anyway.
    CharacterController::Cleanup();
}

void CharacterController::Reset()
{
    // Only stored fields are restored; a living controller keeps its current shape until a setter
    // or Create passes the values on.
    Super::Reset();
    m_MinMoveDistance = 0.0f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CharacterController::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
    {
        const Vector3f& c = bounds.GetCenter();
        const Vector3f& e = bounds.GetExtent();
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight((c.y + e.y) * 2.0f);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void CharacterController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // An inactive or disabled component just keeps its loaded fields and gets no controller here.
    if (IsActiveAndEnabled())
        CreateIfNeeded();
    Super::AwakeAfterLoad(mode);
}

float CharacterController::GetScaledRadius() const
{
    Transform* transform = GetTransformPtr();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    return std::max(kSmallestSize, m_Radius * HorizontalScale(scale));
}

float CharacterController::GetScaledHeight() const
{
    Transform* transform = GetTransformPtr();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    const float full = std::max(kSmallestSize, std::fabs(m_Height * scale.y));
    // m_Height spans the whole capsule, while the kit's height leaves out the two round caps.
    // Height 2 and radius 0.3 at scale 1 give 1.4; height 0.5 would give -0.1 and is raised to
    // 1e-5, leaving almost a sphere.
    return std::max(kSmallestSize, full - 2.0f * m_Radius * HorizontalScale(scale));
}

Vector3f CharacterController::WorldCentre() const
{
    Transform* transform = GetTransformPtr();
    return transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
}

void CharacterController::Create(const Rigidbody*)
{
    NxControllerManager* manager = GetControllerManager();
    NxScene* scene = GetPhysicsScene();
    // Without a manager or a scene nothing changes, and an existing controller is left in place.
    if (manager == nullptr || scene == nullptr)
        return;
    const Vector3f centre = WorldCentre();
    NxCapsuleControllerDesc desc;
    desc.position = NxExtendedVec3(centre.x, centre.y, centre.z);
    desc.upDirection = NX_Y;
    // The kit takes the limit as a cosine: 45 degrees becomes about 0.707. Angles past 90 would
    // turn negative and are held at 0.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit * std::numbers::pi_v<float> / 180.0f));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &GetControllerHitReport();
    desc.interactionFlag = 2;
    desc.userData = this;
    desc.radius = GetScaledRadius();
    desc.height = GetScaledHeight();
    desc.climbingMode = CLIMB_CONSTRAINED;
    // The descriptor already holds all it needs, so the old controller can go before the new one
    // is made and the two never stand in the same place.
    if (m_Controller != nullptr)
        Cleanup();
    m_Controller = static_cast<NxCapsuleController*>(manager->createController(scene, desc));
    // After a failure both m_Controller and m_Shape are null, and the other methods then treat the
    // component as having no controller.
    if (m_Controller == nullptr)
    {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup "
                          "menu to fix it.",
                          GetInstanceID());
        return;
    }
    // The shape belongs to the controller's actor, so it must never be released on its own.
    m_Shape = m_Controller->getActor()->getShapes()[0];
    m_Shape->userData = this;
    GameObject* gameObject = GetGameObjectPtr();
    m_Shape->setGroup(static_cast<NxU16>(gameObject != nullptr ? gameObject->GetLayer() : 0));
    // A new controller knows nothing of an earlier SetDetectCollisions, so the stored choice is
    // applied again.
    m_Controller->setCollision(m_DetectCollisions);
}

void CharacterController::Cleanup()
{
    if (m_Controller != nullptr)
    {
        if (NxControllerManager* manager = GetControllerManager())
            manager->releaseController(*m_Controller);
    }
    m_Controller = nullptr;
    // Releasing the controller takes its shape along, so both pointers are cleared together; a
    // second call then does nothing.
    m_Shape = nullptr;
}

void CharacterController::ScaleChanged()
{
    if (m_Controller == nullptr)
        return;
    m_Controller->setRadius(GetScaledRadius());
    // The height has the scaled radius taken off it, so the two are always sent as a pair.
    m_Controller->setHeight(GetScaledHeight());
}

void CharacterController::TransformChanged(int changeMask)
{
    // The capsule stays upright: rotations change nothing.
    if (m_Controller == nullptr || m_FollowingController)
        return;
    // While Move writes the Transform, m_FollowingController keeps this method out. Otherwise each
    // move would set the controller's position again and clear the falling speed.
    if ((changeMask & kControllerScaleBit) != 0)
        ScaleChanged();
    if ((changeMask & kControllerPositionBit) != 0)
    {
        const Vector3f centre = WorldCentre();
        m_Controller->setPosition(NxExtendedVec3(centre.x, centre.y, centre.z));
        // A position set from outside counts as a fresh start, so the speed of an earlier fall is
        // not carried along.
        m_VerticalSpeed = 0.0f;
    }
}

AABB CharacterController::GetBounds() const
{
    if (m_Controller == nullptr)
        return Collider::GetBounds();
    const float radius = GetScaledRadius();
    const float halfHeight = GetScaledHeight() * 0.5f;
    // The caps add a radius at each end: 1.4 / 2 + 0.3 gives a half height of 1. The centre comes
    // from the controller, not from the Transform.
    return AABB(ToVector3f(m_Controller->getPosition()), Vector3f(radius, halfHeight + radius, radius));
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    // False is passed whatever was asked, so a refused request also leaves the state at
    // non-trigger.
    Collider::SetIsTrigger(false);
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Controller == nullptr)
        return;
    m_Controller->setRadius(GetScaledRadius());
    // A new radius also changes the kit's height, although m_Height stays as it was.
    m_Controller->setHeight(GetScaledHeight());
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    if (m_Controller == nullptr)
        return;
    m_Controller->setRadius(GetScaledRadius());
    m_Controller->setHeight(GetScaledHeight());
}

void CharacterController::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // The centre reaches the kit as the descriptor's position, so the controller is built anew.
    // This replaces m_Controller and m_Shape, and pointers taken earlier no longer hold.
    if (m_Controller != nullptr)
        Create(nullptr);
}

void CharacterController::SetSlopeLimit(float degrees)
{
    m_SlopeLimit = degrees;
    // The limit is handed over only in the descriptor, hence a new controller; the step offset
    // below can be set on the living one.
    if (m_Controller != nullptr)
        Create(nullptr);
}

void CharacterController::SetStepOffset(float offset)
{
    m_StepOffset = offset;
    if (m_Controller != nullptr)
        m_Controller->setStepOffset(offset);
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller != nullptr)
        m_Controller->setCollision(detect);
}

void CharacterController::InitializeClass()
{
    RegisterMessageHandler<CharacterController, &CharacterController::OnAnimatorMoveBuiltin>(
        kOnAnimatorMoveBuiltin, kMessageParameterAnimatorRootMotion);
}

void CharacterController::OnAnimatorMoveBuiltin(MessageData& data)
{
    AnimatorRootMotion* motion = data.GetPointer<AnimatorRootMotion>();
    // When this returns early, handled stays as it was, so the motion is not claimed without
    // having been applied.
    if (m_Controller == nullptr || motion == nullptr || motion->handled || !IsFiniteRootMotion(*motion))
        return;
    // The controller walks the delta through the world (the move sets the
    // transform's position); the rotation is the animation's.
    Move(motion->deltaPosition);
    // Move runs hit handlers, so the Transform is fetched only after it returns.
    if (Transform* transform = GetTransformPtr())
        transform->SetRotation(motion->targetRotation);
    motion->handled = true;
}

// Moves the capsule by a world-space displacement and returns the kit's collision flags, or 0
// without a controller. The order matters: the kit moves first, then the hit messages go out, and
// only then are the flags, velocity and Transform updated. Handlers therefore still see the values
// and the Transform position from before this move.
unsigned CharacterController::Move(const Vector3f& motion)
{
    if (m_Controller == nullptr)
        return 0;
    const NxExtendedVec3 before = m_Controller->getPosition();
    GameObject* gameObject = GetGameObjectPtr();
    // All groups collide by default; a layer with a row in the matrix uses that row as its mask
    // instead.
    NxU32 groups = 0xFFFFFFFFu;
    const PhysicsManager* physics = GetPhysicsManagerPtr();
    const std::uint32_t layer = gameObject != nullptr ? gameObject->GetLayer() : 0;
    if (physics != nullptr && layer < physics->GetLayerCollisionMatrix().size())
        groups = physics->GetLayerCollisionMatrix()[layer];
    // The kit caches nearby geometry between moves and does not notice changes to it by itself, so
    // the cache is dropped before each move.
    m_Controller->reportSceneChanged();
    NxU32 flags = 0;
    m_Controller->move(ToNx(motion), groups, m_MinMoveDistance, flags, 1.0f);

    // Handlers may disable this controller (its Cleanup runs at once) but
    // destroying it waits until the messages are out.
    const bool forbidden = IsDestroyImmediateForbidden();
    SetDestroyImmediateForbidden(true);
    const std::vector<ControllerHitRecord> hits = TakeControllerHits();
    for (const ControllerHitRecord& hit : hits)
    {
        // Fetched for each hit, because the previous handler may have changed what this component
        // belongs to.
        GameObject* receiver = GetGameObjectPtr();
        if (receiver == nullptr)
            break;
        void* argument = GetControllerHooks().makeHitArgument != nullptr ? GetControllerHooks().makeHitArgument(hit)
                                                                         : nullptr;
        MessageData data = MessageData::FromPointer(kMessageParameterControllerHit, argument);
        receiver->SendEngineMessage(kOnControllerColliderHit, data);
        // A handler has removed the controller. The remaining hits are dropped, the destroy flag
        // is restored, and everything below, which needs the controller, is skipped.
        if (m_Controller == nullptr)
        {
            SetDestroyImmediateForbidden(forbidden);
            return flags;
        }
    }
    SetDestroyImmediateForbidden(forbidden);

    m_CollisionFlags = flags;
    // Landing ends the fall; an upward speed is left alone.
    if ((flags & kBelow) != 0 && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    // At time scale 0 a move is no speed: the inverse frame time stands in
    // for a zero step then.
    const NxExtendedVec3& after = m_Controller->getFilteredPosition();
    const Vector3f moved = ToVector3f(after) - ToVector3f(before);
    // The speed comes from the distance really covered, not the one asked for: 0.1 units at an
    // inverse frame time of 50 is 5 units per second, and a blocked move gives 0.
    m_Velocity = ControllerFrameDeltaTime() > 0.0f ? moved * ControllerInverseFrameTime() : Vector3f(0.0f, 0.0f, 0.0f);

    if (Transform* transform = GetTransformPtr())
    {
        // The offset is the centre with the Transform's rotation and scale applied. With centre
        // (0, 1, 0), no rotation and unit scale, a controller at y 5 puts the Transform at y 4.
        const Vector3f offset = transform->TransformPoint(m_Center) - transform->GetPosition();
        m_FollowingController = true;
        transform->SetPosition(ToVector3f(after) - offset);
        m_FollowingController = false;
    }
    return flags;
}

bool CharacterController::SimpleMove(const Vector3f& speed)
{
    const float delta = ControllerFrameDeltaTime();
    const PhysicsManager* physics = GetPhysicsManagerPtr();
    const float gravity = physics != nullptr ? physics->GetGravity().y : -9.81f;
    // Gravity builds up from call to call until Move clears it on landing. From rest, -9.81 over
    // 0.02 s gives a speed of -0.1962 and, multiplied by the time again below, a drop of about
    // 0.0039.
    m_VerticalSpeed += gravity * delta;
    // A NaN speed kept here would refuse every move until the next landing,
    // which could then never come: it is refused instead.
    if ((m_CollisionFlags & kBelow) != 0 && std::isfinite(speed.x) && std::isfinite(speed.z))
        m_GroundedMoveVelocity = Vector3f(speed.x, 0.0f, speed.z);
    // The y of the given speed is ignored. The flags tested above are those of the previous move,
    // so in the air the horizontal speed last accepted on the ground goes on and the caller cannot
    // steer.
    const Vector3f motion(m_GroundedMoveVelocity.x, m_VerticalSpeed, m_GroundedMoveVelocity.z);
    return (Move(motion * delta) & kBelow) != 0;
}

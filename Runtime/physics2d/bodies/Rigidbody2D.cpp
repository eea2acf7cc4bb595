/*
 * Ties one Box2D body to a component: the fields hold the clamped settings, and the setters pass
 * them on to the body when there is one. The body is made on awake and destroyed on deactivation,
 * which also rebuilds or drops the colliders and joints attached to it. Changes that affect mass
 * end in RecalculateMassData, which spreads the set mass over the shapes. MovePosition and
 * MoveRotation lend the body a temporary velocity, and the matching finish methods restore what
 * was saved in m_Interpolation. Transform changes and animator root motion arrive as messages and
 * are written to the body, and structural changes are refused while the Box2D world is locked.
 */
#include "Runtime/physics2d/bodies/Rigidbody2D.h"

#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/model/AnimatorRootMotion.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/joints/Joint2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DMath.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_CLASS_WITH_CALLBACKS(Rigidbody2D, &Rigidbody2D::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

namespace
{
// The moves divide by the fixed step, so a smaller step makes them do nothing.
constexpr float kMinFixedStepForMoves = 1e-6f;
/// The density the mass rule takes every shape at; only the ratios count.
constexpr float kShapeDensity = 1.0f;

b2Vec2 ToB2(const Vector2f& v)
{
    return b2Vec2(v.x, v.y);
}

Vector2f FromB2(const b2Vec2& v)
{
    return Vector2f(v.x, v.y);
}

// A position Box2D can take: finite, within the setters' range.
b2Vec2 SafePosition(const Vector2f& p)
{
    return ToB2(ClampPhysics2D(p, -kPhysics2DLargeValue, kPhysics2DLargeValue));
}

// A NaN or infinite angle becomes 0, in radians.
float SafeAngle(float radians)
{
    return std::isfinite(radians) ? radians : 0.0f;
}

// Every enabled collider on the game object and below it.
void CollectColliders(Transform& transform, std::vector<Collider2D*>& out)
{
    // Lists an object's own colliders before those of its children. The walk does not stop at a
    // child that has a body of its own, so its colliders are included as well.
    GameObject* gameObject = transform.GetGameObjectPtr();
    if (gameObject != nullptr)
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            // The class test must come before the static_cast below, since the component list
            // holds components of all kinds.
            if (!IsDerivedFrom(gameObject->GetComponentClassIDAtIndex(i), ClassID(Collider2D)))
                continue;
            Collider2D* collider = static_cast<Collider2D*>(gameObject->GetComponentPtrAtIndex(i));
            if (collider != nullptr && collider->GetEnabled())
                out.push_back(collider);
        }
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        if (Transform* child = transform.GetChild(i))
            CollectColliders(*child, out);
    }
}

// The ignored body lets a caller search as if that body were gone already, as DestroyBody needs
// when its colliders look for another one. A body on an inactive object does not count.
Rigidbody2D* UsableBodyOf(GameObject& gameObject, const Rigidbody2D* ignore)
{
    Rigidbody2D* body = gameObject.QueryComponentExact<Rigidbody2D>();
    if (body == nullptr || body == ignore || !gameObject.IsActive())
        return nullptr;
    return body;
}
} // namespace

// The nearest body wins: first the object's own, then the closest usable one among its ancestors.
// Null means that there is none.
Rigidbody2D* FindAttachedRigidbody2D(GameObject& gameObject, const Rigidbody2D* ignore)
{
    if (Rigidbody2D* own = UsableBodyOf(gameObject, ignore))
        return own;
    Transform* transform = gameObject.GetTransformPtr();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        if (GameObject* parentObject = parent->GetGameObjectPtr())
        {
            if (Rigidbody2D* body = UsableBodyOf(*parentObject, ignore))
                return body;
        }
    }
    return nullptr;
}

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_Mass(1.0f),
      m_LinearDrag(0.0f),
      m_AngularDrag(0.05f),
      m_GravityScale(1.0f),
      m_FixedAngle(false),
      m_IsKinematic(false),
      m_Interpolate(kRigidbodyInterpolationNone),
      m_SleepingMode(kRigidbodyStartAwake),
      m_CollisionDetection(kCollisionDetectionDiscrete)
{
    // The list nodes point back to their owners, so a walk over the manager's lists can get from a
    // node to the record and the body. No Box2D body exists yet; Create makes it.
    m_Interpolation.body = this;
    m_Interpolation.links.owner = &m_Interpolation;
    m_BucketNode.owner = this;
}

Rigidbody2D::~Rigidbody2D()
{
    if (m_Body != nullptr)
        DestroyBody();
    // Unlinking is repeated here because DestroyBody can return early, for instance when the world
    // is already gone. A node left in a list would point into freed memory.
    m_BucketNode.Unlink();
    m_Interpolation.links.Unlink();
    // Records left behind keep a list of their own, not this one.
    m_ContactRecords.Unlink();
}

void Rigidbody2D::InitializeClass()
{
    // The parameter kinds must match what the handlers read: an integer mask in the first, a
    // pointer to AnimatorRootMotion in the second.
    RegisterMessageHandler<Rigidbody2D, &Rigidbody2D::OnTransformChanged>(kOnTransformChanged, kMessageParameterInt);
    RegisterMessageHandler<Rigidbody2D, &Rigidbody2D::OnAnimatorMoveBuiltin>(kOnAnimatorMoveBuiltin,
                                                                           kMessageParameterAnimatorRootMotion);
}

Transform* Rigidbody2D::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

// Gives the flat world pose, with the angle in radians. Without a Transform it is the origin at
// angle 0.
void Rigidbody2D::GetTransformPose(Vector2f& position, float& angle) const
{
    position = Vector2f(0.0f, 0.0f);
    angle = 0.0f;
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return;
    Vector3f worldPosition;
    Quaternionf worldRotation;
    transform->GetPositionAndRotation(worldPosition, worldRotation);
    // A Transform holding NaN puts the body at the origin, as the reset after a bad step does.
    const Vector2f flat(worldPosition.x, worldPosition.y);
    if (IsFinitePhysics2D(flat))
        position = ClampPhysics2D(flat, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    angle = SafeAngle(QuaternionToEuler(worldRotation).z);
}

void Rigidbody2D::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Create reads the fields itself, so a body made here already has its damping, gravity scale,
    // type and sleep state.
    if (IsActive() && m_Body == nullptr)
        Create();
    // In the other modes the fields may have changed under a living body, so they go through the
    // setters again, which clamp them and update the body.
    if ((mode & (kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad)) == 0)
    {
        SetMass(m_Mass);
        SetDrag(m_LinearDrag);
        SetAngularDrag(m_AngularDrag);
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        if (m_Body != nullptr && !IsPhysics2DWorldLocked("Setting a 2D body's fixed angle"))
        {
            m_Body->SetFixedRotation(m_FixedAngle);
            // Fixing the rotation changes the inertia, so the mass data that SetMass worked out
            // above has to be computed again.
            RecalculateMassData();
        }
        m_Interpolation.hasPreviousPose = false;
        if (m_Body != nullptr)
            m_Body->SetBullet(m_CollisionDetection == kCollisionDetectionContinuous);
        SetSleepMode(m_SleepingMode);
    }
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0 && m_Body != nullptr)
    {
        if (Transform* transform = GetTransformPtr())
        {
            std::vector<Collider2D*> colliders;
            CollectColliders(*transform, colliders);
            // The colliders are collected first and recreated afterwards, now that this body
            // exists for them to attach to. Nothing is ignored in their search.
            for (Collider2D* collider : colliders)
                collider->Recreate(false, nullptr);
        }
    }
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampPhysics2D(m_Mass, kMinMass, kMaxMass);
    m_LinearDrag = ClampPhysics2D(m_LinearDrag, 0.0f, kPhysics2DLargeValue);
    m_AngularDrag = ClampPhysics2D(m_AngularDrag, 0.0f, kPhysics2DLargeValue);
    m_GravityScale = ClampPhysics2D(m_GravityScale, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    // The modes are stored as unsigned bytes, so testing the upper bound is enough. An unknown
    // mode falls back to the default.
    if (m_Interpolate > kRigidbodyExtrapolate)
        m_Interpolate = kRigidbodyInterpolationNone;
    if (m_SleepingMode > kRigidbodyStartAsleep)
        m_SleepingMode = kRigidbodyStartAwake;
    if (m_CollisionDetection > kCollisionDetectionContinuous)
        m_CollisionDetection = kCollisionDetectionDiscrete;
}

// Sets the fields alone; a live body keeps its old settings until AwakeAfterLoad or a setter
// passes the new ones on.
void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kRigidbodyInterpolationNone;
    m_SleepingMode = kRigidbodyStartAwake;
    m_CollisionDetection = kCollisionDetectionDiscrete;
}

// The base class goes first. DestroyBody then asks IsActive to decide whether the colliders are
// rebuilt elsewhere or lose their fixtures.
void Rigidbody2D::Deactivate(int operation)
{
    Super::Deactivate(operation);
    DestroyBody();
}

// Does nothing if a body exists, if there is no world or if the world is locked, so the caller
// must test m_Body afterwards.
void Rigidbody2D::Create()
{
    b2World* world = GetPhysics2DWorld();
    if (m_Body != nullptr || world == nullptr || IsPhysics2DWorldLocked("Creating a 2D body"))
        return;
    b2BodyDef definition;
    definition.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    // Lets code that holds just the Box2D body get back to this component.
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.bullet = m_CollisionDetection == kCollisionDetectionContinuous;
    // Loaded values may not have met CheckConsistency; Box2D takes finite ones only.
    definition.linearDamping = ClampPhysics2D(m_LinearDrag, 0.0f, kPhysics2DLargeValue);
    definition.angularDamping = ClampPhysics2D(m_AngularDrag, 0.0f, kPhysics2DLargeValue);
    definition.gravityScale = ClampPhysics2D(m_GravityScale, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    definition.fixedRotation = m_FixedAngle;
    definition.allowSleep = m_SleepingMode != kRigidbodyNeverSleep;
    // Starting asleep takes effect here; SetSleepMode on a living body does not put it to sleep.
    definition.awake = m_SleepingMode != kRigidbodyStartAsleep;
    definition.enabled = true;
    // An inactive object's body stays at the definition's default pose instead of taking the
    // Transform's.
    if (IsActive())
    {
        Vector2f position;
        float angle;
        GetTransformPose(position, angle);
        definition.position = ToB2(position);
        definition.angle = angle;
    }
    m_Body = world->CreateBody(&definition);
    // With no fixtures yet, a dynamic body gets m_Mass, its centre at the origin and inertia 1, or
    // 0 with a fixed angle.
    RecalculateMassData();
    m_Interpolation.hasPreviousPose = false;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddRigidbody(*this);
}

// Takes the body apart in a fixed order: colliders, contact records, joints, leftover fixtures,
// then the body itself. Box2D frees the remaining fixtures and joints along with the body, so
// anything pointing at them has to let go first.
void Rigidbody2D::DestroyBody()
{
    b2World* world = GetPhysics2DWorld();
    if (m_Body == nullptr || world == nullptr || IsPhysics2DWorldLocked("Destroying a 2D body"))
        return;
    // A body has few colliders and joints: room on the stack, the heap only beyond it.
    Collider2D* colliderRoom[8];
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    colliders.assign_external(colliderRoom, 0, 8);
    // Recreating a collider changes the fixture list, so the colliders are copied out before any
    // of them is touched.
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        Collider2D* collider = ColliderOfFixture(*fixture);
        // A collider may own several fixtures: one with three is still handled once.
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    // Box2D lists fixtures newest first; the colliders go in creation order.
    std::reverse(colliders.begin(), colliders.end());
    // While the object is active just the body goes away, so the colliders are rebuilt and may
    // join a body further up. On an inactive object they have nothing to attach to and simply lose
    // their fixtures.
    const bool active = IsActive();
    for (Collider2D* collider : colliders)
    {
        // Passing this body as the one to ignore matters, because m_Body is still set and the
        // search would find it again.
        if (active)
            collider->Recreate(false, this);
        else
            collider->DropFixturesWithBody();
    }
    // Contact records go before the fixtures they name.
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbodyContacts(*this);
    Joint2D* jointRoom[8];
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    joints.assign_external(jointRoom, 0, 8);
    for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (Joint2D* joint = JointOfBox2DJoint(*edge->joint))
            joints.push_back(joint);
    }
    // Destroying a joint removes its edge from the body's list, hence the copy made above.
    for (Joint2D* joint : joints)
        joint->Destroy(false);
    // Fixtures left by colliders that are gone already.
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (Collider2D* collider = ColliderOfFixture(*fixture))
            collider->ForgetFixtures();
    }
    world->DestroyBody(m_Body);
    // Cleared before the manager is told, so the component no longer offers the freed body.
    m_Body = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbody(*this);
}

// Lets go of the pointer without calling Box2D, for a body that is freed by other means, and takes
// the component out of the manager's lists.
void Rigidbody2D::ForgetBody()
{
    m_Body = nullptr;
    m_BucketNode.Unlink();
    m_Interpolation.links.Unlink();
}

// Spreads m_Mass over the solid shapes by area. Take two unit boxes centred at (0, 0) and (2, 0)
// and a mass of 4: the areas add up to 2, the centroid is (1, 0), and the inertia about the origin
// is 4.333. Moved to the centroid that is 2.333, and scaled by 4 / 2 it is 4.667. Box2D receives
// 4.667 + 4 * 1 = 8.667, since it expects the value about the body origin.
void Rigidbody2D::RecalculateMassData()
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || IsPhysics2DWorldLocked("Setting a 2D body's mass"))
        return;
    float total = 0.0f;
    b2Vec2 weighted(0.0f, 0.0f);
    float inertia = 0.0f;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        // Sensors carry no weight, so turning a collider into a trigger shifts the centre of mass.
        if (fixture->IsSensor())
            continue;
        b2MassData piece;
        fixture->GetShape()->ComputeMass(&piece, kShapeDensity);
        // One overflowing shape is left out instead of spoiling the sums for the whole body.
        if (!std::isfinite(piece.mass) || !std::isfinite(piece.I) || !std::isfinite(piece.center.x) ||
            !std::isfinite(piece.center.y))
            continue;
        total += piece.mass;
        weighted += piece.mass * piece.center;
        inertia += piece.I;
    }
    b2Vec2 centroid(0.0f, 0.0f);
    // Edges and chains have no area, so a body made of them alone has a total of 0. The centroid
    // then stays at the origin and the total becomes 1, which keeps the division further down
    // defined.
    if (total > 0.0f && std::isfinite(total))
        centroid = (1.0f / total) * weighted;
    else
        total = 1.0f;
    if (!std::isfinite(centroid.x) || !std::isfinite(centroid.y) || !std::isfinite(inertia))
    {
        centroid.SetZero();
        inertia = 0.0f;
    }

    b2MassData data;
    data.mass = m_Mass;
    data.center = centroid;
    float centroidInertia;
    // Zero inertia is how Box2D is told that the body does not turn, and it overrides a custom
    // inertia.
    if (m_FixedAngle)
        centroidInertia = 0.0f;
    else if (inertia > 0.0f)
    {
        // Parallel axis rule: the shapes report inertia about the body origin, and taking off
        // total mass times squared distance moves it to the centroid.
        const float shifted = inertia - total * b2Dot(centroid, centroid);
        // A custom inertia is used as it is, without scaling by mass. Custom values count in this
        // branch alone: shapes without area leave the centre at the origin and the inertia at 1.
        centroidInertia = m_HasCustomInertia ? m_CustomInertia : shifted * (m_Mass / total);
        if (m_HasCustomCenterOfMass)
            data.center = ToB2(m_CustomCenterOfMass);
    }
    else
        centroidInertia = 1.0f;
    // Box2D takes the inertia about the body origin and stops the program when,
    // shifted back by its own float arithmetic, it is not positive (a tiny shape
    // far off the origin): such a body does not turn.
    data.I = centroidInertia > 0.0f ? centroidInertia + data.mass * b2Dot(data.center, data.center) : 0.0f;
    // The comparison is negated so that a NaN also ends up as 0; a plain test for not positive
    // would let it through.
    if (!(data.I - data.mass * b2Dot(data.center, data.center) > 0.0f) || !std::isfinite(data.I))
        data.I = 0.0f;
    // SetMassData has an effect on dynamic bodies alone, which is why other types return at the
    // top.
    m_Body->SetMassData(&data);
    // Springs derive their stiffness from the masses.
    for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (Joint2D* joint = JointOfBox2DJoint(*edge->joint))
            joint->OnBodyMassChanged();
    }
}

void Rigidbody2D::SetMass(float mass)
{
    m_Mass = ClampPhysics2D(mass, kMinMass, kMaxMass);
    RecalculateMassData();
}

// During a position move the damping is held at 0, so the new value is just stored;
// FinishPositionMove applies it from the field.
void Rigidbody2D::SetDrag(float drag)
{
    m_LinearDrag = ClampPhysics2D(drag, 0.0f, kPhysics2DLargeValue);
    if (m_Body != nullptr && !m_Interpolation.movePositionPending)
        m_Body->SetLinearDamping(m_LinearDrag);
}

// Depends on the rotation move in the same way: FinishRotationMove applies the stored value.
void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = ClampPhysics2D(drag, 0.0f, kPhysics2DLargeValue);
    if (m_Body != nullptr && !m_Interpolation.moveRotationPending)
        m_Body->SetAngularDamping(m_AngularDrag);
}

// A pending position move keeps gravity off, so the new scale waits in the field until the move
// ends.
void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampPhysics2D(scale, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    if (m_Body == nullptr || m_Interpolation.movePositionPending)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // A sleeping body would not begin to fall by itself. A scale of 0 gives it no reason to wake.
    if (m_GravityScale != 0.0f)
        m_Body->SetAwake(true);
}

// The field changes even while the world is locked, but the body's type does not.
void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr || IsPhysics2DWorldLocked("Changing a 2D body's type"))
        return;
    const b2BodyType type = kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (m_Body->GetType() != type)
    {
        m_Body->SetType(type);
        // Box2D recomputes the mass from the fixtures when the type changes, so the mass rule has
        // to run again afterwards.
        RecalculateMassData();
    }
    m_Body->SetAwake(true);
    if (!kinematic)
        return;
    // A body turned kinematic comes to rest. During a move the velocity it has now belongs to the
    // move and is kept; the saved velocities are cleared instead, so that finishing the move does
    // not bring the old motion back.
    if (m_Interpolation.movePositionPending || m_Interpolation.moveRotationPending)
    {
        m_Interpolation.savedVelocity = Vector2f(0.0f, 0.0f);
        m_Interpolation.savedAngularVelocity = 0.0f;
    }
    else
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
}

void Rigidbody2D::SetFixedAngle(bool fixedAngle)
{
    m_FixedAngle = fixedAngle;
    if (m_Body == nullptr || IsPhysics2DWorldLocked("Setting a 2D body's fixed angle"))
        return;
    // Box2D resets the mass data in this call, so RecalculateMassData must follow it and not come
    // before.
    m_Body->SetFixedRotation(fixedAngle);
    RecalculateMassData();
}

void Rigidbody2D::SetInterpolation(int mode)
{
    m_Interpolate = static_cast<std::uint8_t>(mode);
    // Smoothing must not start from a pose recorded under the former mode.
    m_Interpolation.hasPreviousPose = false;
}

// Both start modes merely allow sleep here. Never sleeping also wakes the body, which could
// otherwise stay asleep.
void Rigidbody2D::SetSleepMode(int mode)
{
    m_SleepingMode = static_cast<std::uint8_t>(mode);
    if (m_Body == nullptr)
        return;
    if (m_SleepingMode != kRigidbodyNeverSleep)
        m_Body->SetSleepingAllowed(true);
    else
    {
        m_Body->SetSleepingAllowed(false);
        m_Body->SetAwake(true);
    }
}

void Rigidbody2D::SetCollisionDetectionMode(int mode)
{
    m_CollisionDetection = static_cast<std::uint8_t>(mode);
    if (m_Body != nullptr)
        m_Body->SetBullet(m_CollisionDetection == kCollisionDetectionContinuous);
}

// The centre is in the body's local space. Without a body, or with a value that is not finite, the
// call changes nothing. The flag stays set, so later mass changes keep using this centre.
void Rigidbody2D::SetCenterOfMass(const Vector2f& center)
{
    if (m_Body == nullptr || !IsFinitePhysics2D(center))
        return;
    m_CustomCenterOfMass = ClampPhysics2D(center, -kPhysics2DLargeValue, kPhysics2DLargeValue);
    m_HasCustomCenterOfMass = true;
    RecalculateMassData();
}

// In local space, whereas GetWorldCenterOfMass gives the same point in world space.
Vector2f Rigidbody2D::GetCenterOfMass() const
{
    return m_Body != nullptr ? FromB2(m_Body->GetLocalCenter()) : Vector2f(0.0f, 0.0f);
}

Vector2f Rigidbody2D::GetWorldCenterOfMass() const
{
    return m_Body != nullptr ? FromB2(m_Body->GetWorldCenter()) : Vector2f(0.0f, 0.0f);
}

// A custom inertia is returned even without a body. Otherwise the shift made in
// RecalculateMassData is undone: 8.667 - 4 * 1 = 4.667 for the two boxes there.
float Rigidbody2D::GetInertia() const
{
    if (m_HasCustomInertia)
        return m_CustomInertia;
    if (m_Body == nullptr)
        return 0.0f;
    // Box2D answers about the origin; scripts see it about the centre of mass.
    const b2Vec2 center = m_Body->GetLocalCenter();
    return m_Body->GetInertia() - m_Body->GetMass() * b2Dot(center, center);
}

// Shares the limits of the mass, and needs a body to have any effect.
void Rigidbody2D::SetInertia(float inertia)
{
    if (m_Body == nullptr)
        return;
    m_CustomInertia = ClampPhysics2D(inertia, kMinMass, kMaxMass);
    m_HasCustomInertia = true;
    RecalculateMassData();
}

// The body's own position comes first, since smoothing may have written an in-between position to
// the Transform.
Vector2f Rigidbody2D::GetPosition() const
{
    if (m_Body != nullptr)
        return FromB2(m_Body->GetPosition());
    Vector2f position;
    float angle;
    GetTransformPose(position, angle);
    return position;
}

// Jumps to the place without passing through the space between. A pending position move ends and
// its saved velocity returns, or the body would go on at the move's speed.
void Rigidbody2D::SetPosition(const Vector2f& position)
{
    if (m_Body == nullptr || IsPhysics2DWorldLocked("Moving a 2D body"))
        return;
    m_Body->SetTransform(SafePosition(position), m_Body->GetAngle());
    FinishPositionMove();
    // Without this, smoothing would draw a slide from the old place to the new one.
    m_Interpolation.hasPreviousPose = false;
}

// The body's angle is not wrapped, so one and a half turns read as 540 degrees.
float Rigidbody2D::GetRotation() const
{
    if (m_Body != nullptr)
        return m_Body->GetAngle() * kPhysics2DRadiansToDegrees;
    Vector2f position;
    float angle;
    GetTransformPose(position, angle);
    return angle * kPhysics2DRadiansToDegrees;
}

// The angle is clamped but not wrapped: 450 degrees is stored as about 7.854 radians. A pending
// rotation move ends here, while a position move goes on.
void Rigidbody2D::SetRotation(float degrees)
{
    if (m_Body == nullptr || IsPhysics2DWorldLocked("Turning a 2D body"))
        return;
    const float angle = ClampPhysics2D(degrees, -kPhysics2DLargeValue, kPhysics2DLargeValue) * kPhysics2DDegreesToRadians;
    m_Body->SetTransform(m_Body->GetPosition(), angle);
    FinishRotationMove();
    m_Interpolation.hasPreviousPose = false;
}

// During a position move the body's velocity is that of the move, so callers get the one that will
// return afterwards.
Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    if (m_Interpolation.movePositionPending)
        return m_Interpolation.savedVelocity;
    return FromB2(m_Body->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body == nullptr)
        return;
    const Vector2f v = FiniteOrZero(velocity);
    // A velocity set during a move must not disturb it, so it replaces the saved one and takes
    // effect when the move finishes.
    if (m_Interpolation.movePositionPending)
    {
        m_Interpolation.savedVelocity = v;
        return;
    }
    if (m_Body->GetType() == b2_staticBody)
        return;
    // Setting zero leaves a sleeping body asleep.
    if (v != Vector2f(0.0f, 0.0f))
        m_Body->SetAwake(true);
    m_Body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0.0f;
    // Both sources are in radians per second; the conversion to degrees comes last.
    const float radians =
        m_Interpolation.moveRotationPending ? m_Interpolation.savedAngularVelocity : m_Body->GetAngularVelocity();
    return radians * kPhysics2DRadiansToDegrees;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (m_Body == nullptr)
        return;
    const float radians = FiniteOrZero(degreesPerSecond) * kPhysics2DDegreesToRadians;
    // Saved in radians, the unit in which FinishRotationMove hands it back to Box2D.
    if (m_Interpolation.moveRotationPending)
    {
        m_Interpolation.savedAngularVelocity = radians;
        return;
    }
    if (m_Body->GetType() == b2_staticBody)
        return;
    if (radians != 0.0f)
        m_Body->SetAwake(true);
    m_Body->SetAngularVelocity(radians);
}

bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

// Box2D also clears the velocities and gathered forces of a body put to sleep, so waking it does
// not resume its motion.
void Rigidbody2D::Sleep()
{
    if (m_Body != nullptr)
        m_Body->SetAwake(false);
}

void Rigidbody2D::WakeUp()
{
    if (m_Body != nullptr)
        m_Body->SetAwake(true);
}

bool Rigidbody2D::IsSimulated() const
{
    return m_Body != nullptr && m_Body->IsEnabled();
}

// No field remembers this state: a body created later starts enabled.
void Rigidbody2D::SetSimulated(bool simulated)
{
    if (m_Body != nullptr && !IsPhysics2DWorldLocked("Switching a 2D body's simulation"))
        m_Body->SetEnabled(simulated);
}

// Mode 0 is a force acting over the step, any other mode an impulse. For a mass of 2 and a step of
// 0.02, a force of 10 adds 0.1 to the speed and an impulse of 10 adds 5. Bodies that are not
// dynamic ignore the call.
void Rigidbody2D::AddForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    const b2Vec2 f = ToB2(FiniteOrZero(force));
    if (mode == 0)
        m_Body->ApplyForceToCenter(f, true);
    else
        m_Body->ApplyLinearImpulseToCenter(f, true);
}

void Rigidbody2D::AddRelativeForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr)
        return;
    // Turns the force from the body's axes into world axes: on a body turned by 90 degrees, (1, 0)
    // acts along (0, 1). AddForce then checks the body type.
    AddForce(FromB2(m_Body->GetWorldVector(ToB2(FiniteOrZero(force)))), mode);
}

// A force off the centre of mass also turns the body. A position that is not finite cancels the
// call, while such a force counts as zero.
void Rigidbody2D::AddForceAtPosition(const Vector2f& force, const Vector2f& position, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !IsFinitePhysics2D(position))
        return;
    const b2Vec2 f = ToB2(FiniteOrZero(force));
    if (mode == 0)
        m_Body->ApplyForce(f, ToB2(position), true);
    else
        m_Body->ApplyLinearImpulse(f, ToB2(position), true);
}

void Rigidbody2D::AddTorque(float torque, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    if (mode == 0)
        m_Body->ApplyTorque(FiniteOrZero(torque), true);
    else
        m_Body->ApplyAngularImpulse(FiniteOrZero(torque), true);
}

// World to local, undoing both position and rotation; GetRelativePoint goes the other way. For a
// body at (5, 0) turned by 90 degrees, local (1, 0) is world (5, 1).
Vector2f Rigidbody2D::GetPoint(const Vector2f& worldPoint) const
{
    return m_Body != nullptr ? FromB2(m_Body->GetLocalPoint(ToB2(worldPoint))) : Vector2f(0.0f, 0.0f);
}

Vector2f Rigidbody2D::GetRelativePoint(const Vector2f& localPoint) const
{
    return m_Body != nullptr ? FromB2(m_Body->GetWorldPoint(ToB2(localPoint))) : Vector2f(0.0f, 0.0f);
}

// Directions are turned but not shifted, so the body's position plays no part here or in
// GetRelativeVector.
Vector2f Rigidbody2D::GetVector(const Vector2f& worldVector) const
{
    return m_Body != nullptr ? FromB2(m_Body->GetLocalVector(ToB2(worldVector))) : Vector2f(0.0f, 0.0f);
}

Vector2f Rigidbody2D::GetRelativeVector(const Vector2f& localVector) const
{
    return m_Body != nullptr ? FromB2(m_Body->GetWorldVector(ToB2(localVector))) : Vector2f(0.0f, 0.0f);
}

// Adds the share of the spin: with the centre at rest and 2 radians per second, a point one unit
// to its right moves at (0, 2). It reads the live velocity, so during a move it reports the move's
// speed, unlike GetVelocity.
Vector2f Rigidbody2D::GetPointVelocity(const Vector2f& worldPoint) const
{
    return m_Body != nullptr ? FromB2(m_Body->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)))
                             : Vector2f(0.0f, 0.0f);
}

Vector2f Rigidbody2D::GetRelativePointVelocity(const Vector2f& localPoint) const
{
    return m_Body != nullptr ? FromB2(m_Body->GetLinearVelocityFromLocalPoint(ToB2(localPoint)))
                             : Vector2f(0.0f, 0.0f);
}

// Gives the body the velocity that covers the distance in one fixed step, so it still meets
// contacts on the way. From x = 1 to x = 2 with a step of 0.02, that is 50 units per second. The
// velocity stays until FinishPositionMove runs.
void Rigidbody2D::MovePosition(const Vector2f& position)
{
    const float step = GetGameClock().GetFixedDeltaTime();
    // The step test is negated so that a NaN step is refused too.
    if (m_Body == nullptr || !(step >= kMinFixedStepForMoves) || !IsFinitePhysics2D(position))
        return;
    // Saved on the first call alone: a second call before the move ends would otherwise save the
    // move's velocity as the body's own.
    if (!m_Interpolation.movePositionPending)
        m_Interpolation.savedVelocity = FromB2(m_Body->GetLinearVelocity());
    if (m_Body->GetType() != b2_staticBody)
    {
        const b2Vec2 target = SafePosition(position);
        const b2Vec2 velocity = (1.0f / step) * (target - m_Body->GetPosition());
        if (velocity.LengthSquared() > 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetLinearVelocity(velocity);
    }
    // Gravity and damping would bend or slow the move, so both are off until it ends.
    m_Body->SetGravityScale(0.0f);
    m_Body->SetLinearDamping(0.0f);
    m_Interpolation.movePositionPending = true;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    const float step = GetGameClock().GetFixedDeltaTime();
    if (m_Body == nullptr || !(step >= kMinFixedStepForMoves) || !IsFinitePhysics2D(degrees))
        return;
    const float target = ClampPhysics2D(degrees, -kPhysics2DLargeValue, kPhysics2DLargeValue) * kPhysics2DDegreesToRadians;
    if (!m_Interpolation.moveRotationPending)
        m_Interpolation.savedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody)
    {
        const float turn = target - m_Body->GetAngle();
        // Sine and cosine reduce the turn to the short way round. From 350 to 10 degrees the
        // difference is -340, which becomes +20; over a step of 0.02 that is about 17.45 radians
        // per second.
        const float omega = std::atan2(std::sin(turn), std::cos(turn)) / step;
        if (omega != 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(omega);
    }
    m_Body->SetAngularDamping(0.0f);
    m_Interpolation.moveRotationPending = true;
}

// Does nothing without a pending move, so it can be called after any change of position.
void Rigidbody2D::FinishPositionMove()
{
    if (!m_Interpolation.movePositionPending || m_Body == nullptr)
        return;
    m_Interpolation.movePositionPending = false;
    if (m_Body->GetType() != b2_staticBody)
    {
        if (m_Interpolation.savedVelocity != Vector2f(0.0f, 0.0f))
            m_Body->SetAwake(true);
        m_Body->SetLinearVelocity(ToB2(m_Interpolation.savedVelocity));
    }
    // These come from the fields and not from saved copies, so changes made to either during the
    // move take effect now.
    m_Body->SetGravityScale(m_GravityScale);
    m_Body->SetLinearDamping(m_LinearDrag);
}

// The counterpart for rotation. The two moves are tracked separately, so one can end while the
// other goes on.
void Rigidbody2D::FinishRotationMove()
{
    if (!m_Interpolation.moveRotationPending || m_Body == nullptr)
        return;
    m_Interpolation.moveRotationPending = false;
    if (m_Body->GetType() != b2_staticBody)
    {
        if (m_Interpolation.savedAngularVelocity != 0.0f)
            m_Body->SetAwake(true);
        m_Body->SetAngularVelocity(m_Interpolation.savedAngularVelocity);
    }
    m_Body->SetAngularDamping(m_AngularDrag);
}

// Puts the body back at the origin with no motion, then rebuilds its joints for the new pose.
void Rigidbody2D::ResetInvalidPose()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() != b2_staticBody)
    {
        // SetLinearVelocity wakes only for a non-zero value; zero keeps the state.
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
    RecreateAttachedJoints();
}

// The caller must make sure that there is a body. Box2D knows no depth, so z comes from the
// Transform and a pose written back keeps the object's layer.
void Rigidbody2D::GetBodyPose(Vector3f& position, Quaternionf& rotation) const
{
    Transform* transform = GetTransformPtr();
    const float z = transform != nullptr ? transform->GetPosition().z : 0.0f;
    position = Vector3f(m_Body->GetPosition().x, m_Body->GetPosition().y, z);
    rotation = EulerToQuaternion(Vector3f(0.0f, 0.0f, m_Body->GetAngle()));
}

// Recreating a joint replaces its edge in the body's list, so the joints are copied out before the
// first one is rebuilt.
void Rigidbody2D::RecreateAttachedJoints()
{
    if (m_Body == nullptr)
        return;
    Joint2D* jointRoom[8];
    dynamic_array<Joint2D*> joints(kMemTempAlloc);
    joints.assign_external(jointRoom, 0, 8);
    for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (Joint2D* joint = JointOfBox2DJoint(*edge->joint))
            joints.push_back(joint);
    }
    for (Joint2D* joint : joints)
        joint->Recreate();
}

// Carries Transform changes over to the body. In the mask, bit 1 brings a new position and bit 2 a
// new rotation; bit 8 matters just for the joints.
void Rigidbody2D::OnTransformChanged(MessageData& data)
{
    if (m_Body == nullptr)
        return;
    const Physics2DManager* manager = GetPhysics2DManager();
    const bool messagesEnabled = manager == nullptr || manager->GetTransformMessagesEnabled();
    // With messages off, the manager's own writes are skipped so they do not come back to the
    // body. An awake body that is not kinematic keeps its simulated pose, while kinematic and
    // sleeping ones still follow the Transform.
    if (!messagesEnabled)
    {
        if (m_Interpolation.writing)
            return;
        if (m_Body->GetType() != b2_kinematicBody && m_Body->IsAwake())
            return;
    }
    const int mask = data.GetInt();
    if ((mask & 0x20) != 0)
    {
        if (Physics2DManager* filing = GetPhysics2DManager())
            filing->AddRigidbody(*this);
    }
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return;
    Vector3f worldPosition;
    Quaternionf worldRotation;
    transform->GetPositionAndRotation(worldPosition, worldRotation);
    bool moved = (mask & 1) != 0;
    // Under interpolation the Transform holds a smoothed position, not the body's. A position
    // within 0.0001 of the last one written is therefore no real move: after a write of x = 1,
    // 1.00005 is ignored and 1.001 counts.
    if (moved && m_Interpolation.hasPreviousPose && m_Interpolate == kRigidbodyInterpolate)
    {
        moved = std::fabs(worldPosition.x - m_Interpolation.lastWrittenPosition.x) >= 0.0001f ||
                std::fabs(worldPosition.y - m_Interpolation.lastWrittenPosition.y) >= 0.0001f;
    }
    if ((mask & (1 | 2)) != 0)
    {
        // Starts from the body's pose, so the part that the mask does not name stays as simulated.
        b2Vec2 position = m_Body->GetPosition();
        float angle = m_Body->GetAngle();
        if ((mask & 1) != 0)
            position = SafePosition(Vector2f(worldPosition.x, worldPosition.y));
        if ((mask & 2) != 0)
            angle = SafeAngle(QuaternionToEuler(worldRotation).z);
        if (((mask & 2) != 0 || moved) && !IsPhysics2DWorldLocked("Moving a 2D body"))
        {
            m_Body->SetTransform(position, angle);
            m_Body->SetAwake(true);
        }
        // A real change from outside ends the pending moves. With messages off they stay pending,
        // since the manager finishes them itself.
        if (messagesEnabled)
        {
            if (moved)
                m_Interpolation.hasPreviousPose = false;
            if ((mask & 1) != 0)
                FinishPositionMove();
            if ((mask & 2) != 0)
                FinishRotationMove();
        }
    }
    if ((mask & (1 | 2 | 8)) == 0)
        return;
    RecreateAttachedJoints();
}

// Applies the animator's motion for a frame. The handled flag ensures that one receiver takes it,
// so a motion already handled is left alone.
void Rigidbody2D::OnAnimatorMoveBuiltin(MessageData& data)
{
    AnimatorRootMotion* motion = data.GetPointer<AnimatorRootMotion>();
    if (m_Body == nullptr || motion == nullptr || motion->handled)
        return;
    if (m_Body->GetType() == b2_kinematicBody)
    {
        // A kinematic body is placed directly: the delta is added to its current position, while
        // the rotation is taken as an absolute target.
        const b2Vec2 target = m_Body->GetPosition() + b2Vec2(motion->deltaPosition.x, motion->deltaPosition.y);
        const float angle = SafeAngle(QuaternionToEuler(motion->targetRotation).z);
        if (IsFinitePhysics2D(Vector2f(target.x, target.y)) && !IsPhysics2DWorldLocked("Moving a 2D body"))
            m_Body->SetTransform(target, angle);
    }
    else if (Transform* transform = GetTransformPtr())
    {
        Matrix3x3f rotation;
        QuaternionToMatrix3x3(transform->GetRotation(), rotation);
        // Turns the delta into a velocity; a step of zero gives zero instead of a division by
        // zero.
        const float inverseDelta = GetGameClock().GetFixedDeltaTime() > 0.0f ? 1.0f / GetGameClock().GetFixedDeltaTime() : 0.0f;
        // The transpose of a rotation is its inverse, so this brings the world velocity into the
        // object's local axes, where y can be blended by itself.
        const Vector3f a = rotation.MultiplyVector3Transpose(motion->deltaPosition * inverseDelta);
        const Vector2f velocity = GetVelocity();
        const Vector3f c = rotation.MultiplyVector3Transpose(Vector3f(velocity.x, velocity.y, 0.0f));
        const float w = motion->gravityWeight;
        // The gravity weight mixes the vertical speed: 1 keeps the body's own, 0 takes the
        // animation's. With -4 from the body, 2 from the animation and a weight of 0.25, the
        // result is -1 + 1.5 = 0.5.
        const Vector3f local(a.x, c.y * w + a.y * (1.0f - w), a.z);
        if (m_GravityScale > 0.0f)
        {
            const b2Vec2 gravity = GetPhysics2DWorld()->GetGravity();
            // Cancels the part of gravity that the weight leaves out. With gravity -9.81, scale 1,
            // mass 2 and weight 0.25, the force is +14.715 against a pull of -19.62, so a quarter
            // remains.
            AddForce(Vector2f(gravity.x, gravity.y) * (-(1.0f - w) * m_GravityScale * m_Mass), 0);
        }
        const Vector3f v = rotation.MultiplyVector3(local);
        if (m_Body->GetType() != b2_staticBody)
        {
            const Vector2f flat = FiniteOrZero(Vector2f(v.x, v.y));
            if (flat != Vector2f(0.0f, 0.0f))
                m_Body->SetAwake(true);
            m_Body->SetLinearVelocity(ToB2(flat));
        }
        // The turn is done as a move over the next step, and MoveRotation expects degrees, hence
        // the conversion.
        MoveRotation(QuaternionToEuler(motion->targetRotation).z * kPhysics2DRadiansToDegrees);
    }
    m_Body->SetAwake(true);
    motion->handled = true;
}

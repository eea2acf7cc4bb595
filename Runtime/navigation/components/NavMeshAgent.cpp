/*
 * Keeps a crowd member and a game object's transform in step: parameters and targets go into the
 * crowd simulation, positions and headings come back out. JoinCrowd creates the member and
 * LeaveCrowd drops it; in between, m_CrowdHandle ties the two, and crowd access is gated by
 * InCrowd or Guard. SetDestination remembers the requested point, so that ValidateAgent and
 * UpdateAgentState can ask for it again. UpdateAgentTransform writes the member's movement to the
 * transform, while OnTransformChanged carries outside changes the other way. A target polygon of
 * 0xFFFFFFFF means that no target is set.
 */
#include "Runtime/navigation/components/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/components/NavComponentSupport.h"
#include "Runtime/navigation/components/OffMeshLink.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/navigation/query/NavMeshPath.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/navigation/manager/NavMeshManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(NavMeshAgent, &NavMeshAgent::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

using namespace navcomponents;

namespace
{
// Marks a value as unset: a destination before the first join, or a cached yaw that must be read
// from the transform again.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A speed at this ceiling squares to 1e30, which still fits a float.
constexpr float kMaximumSpeed = 1e15f;
constexpr float kTwoPi = 6.28318530717958647692f;

// The mesh used by the queries that bypass the crowd, such as Raycast and FindClosestEdge. It is
// null without settings, so callers test it.
const NavMesh* SceneNavMesh()
{
    const NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetNavMesh() : nullptr;
}

bool Finite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

// The agent starts outside the crowd, with no handle, target polygon or destination. The tunable
// defaults appear again in Reset, so change both together.
NavMeshAgent::NavMeshAgent(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Radius(0.5f), m_Speed(3.5f), m_Acceleration(8.0f), m_AvoidancePriority(50),
      m_AngularSpeed(120.0f), m_StoppingDistance(0.0f), m_AutoTraverseOffMeshLink(true), m_AutoBraking(true),
      m_AutoRepath(true), m_Height(2.0f), m_BaseOffset(0.0f), m_WalkableMask(0xFFFFFFFFu),
      m_ObstacleAvoidanceType(4), m_Destination(kInfinity, kInfinity, kInfinity),
      m_RequestedDestination(kInfinity, kInfinity, kInfinity), m_CachedYaw(kInfinity), m_CrowdHandle(-1),
      m_ActivatedLinkInstanceID(0), m_ManagerIndex(-1), m_TargetPolygon(0xFFFFFFFFu),
      m_StateFlags(kUpdatePosition | kUpdateRotation), m_RefusedKinds(0)
{
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::InitializeClass()
{
    // The message carries the transform's change bits as an int, which OnTransformChanged tests
    // one by one.
    RegisterMessageHandler<NavMeshAgent, &NavMeshAgent::OnTransformChanged>(kOnTransformChanged,
                                                                            kMessageParameterInt);
}

// Loaded values are clamped in any case, and reach the crowd when the agent already has a member
// there.
void NavMeshAgent::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    PushAgentParameters();
}

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    // Keeping this within 0 to 99 also keeps the inverted priority of BuildParameters within 0 to
    // 99.
    m_AvoidancePriority = m_AvoidancePriority < 0 ? 0 : (m_AvoidancePriority > 99 ? 99 : m_AvoidancePriority);
    m_Speed = m_Speed < 0.0f ? 0.0f : (m_Speed > kMaximumSpeed ? kMaximumSpeed : m_Speed);
    // Written as "greater than zero, or else zero" so that NaN, which fails every comparison,
    // becomes 0 as negative values do. The next two lines work the same way.
    m_StoppingDistance = m_StoppingDistance > 0.0f ? m_StoppingDistance : 0.0f;
    m_Acceleration = m_Acceleration > 0.0f ? m_Acceleration : 0.0f;
    m_AngularSpeed = m_AngularSpeed > 0.0f ? m_AngularSpeed : 0.0f;
    m_Height = AtLeastSize(m_Height);
    m_Radius = AtLeastSize(m_Radius);
}

void NavMeshAgent::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Speed = 3.5f;
    m_Acceleration = 8.0f;
    m_AvoidancePriority = 50;
    m_AngularSpeed = 120.0f;
    m_StoppingDistance = 0.0f;
    m_AutoTraverseOffMeshLink = m_AutoBraking = m_AutoRepath = true;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_WalkableMask = 0xFFFFFFFFu;
    m_ObstacleAvoidanceType = 4;
    // Both update flags return and the lock left by Stop is lifted. The other state bits, such as
    // kHasDestination, keep their values.
    m_StateFlags = uint8_t((m_StateFlags | kUpdatePosition | kUpdateRotation) & ~kUpdatesStopped);
    m_ActivatedLinkInstanceID = 0;
}

// Goes through the setters so that a live member gets the new size too. Bounds centred on the
// origin with extent (0.5, 1, 0.5) give radius 0.5, height 2 and base offset 1, which puts the
// ground point at the bottom of the bounds.
void NavMeshAgent::ResetToDefaults()
{
    Super::ResetToDefaults();
    float radius, height, top;
    if (SizeFromLocalBounds(GetGameObjectPtr(), &radius, &height, &top))
    {
        SetRadius(radius);
        SetHeight(height);
        SetBaseOffset(top);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
    SetBaseOffset(0.0f);
}

// Registration does not depend on the crowd: an agent that finds no mesh here stays registered,
// and ValidateAgent tries the join again.
void NavMeshAgent::JoinUpdateManager()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterAgent(*this);
    JoinCrowd();
}

// The member goes first, then the registration. The index is cleared even when the manager no
// longer exists.
void NavMeshAgent::LeaveUpdateManager()
{
    LeaveCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterAgent(*this);
    m_ManagerIndex = -1;
}

Transform* NavMeshAgent::GetTransform() const
{
    GameObject* owner = GetGameObjectPtr();
    return owner != nullptr ? owner->GetTransformPtr() : nullptr;
}

// The point of the agent that stands on the mesh, m_BaseOffset below the origin in local space.
// With an offset of 1 and a scale of 2, it lies 2 units under an upright transform's origin.
Vector3f NavMeshAgent::GroundPoint() const
{
    const Transform* transform = GetTransform();
    return transform != nullptr ? transform->TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f)) : Vector3f(0, 0, 0);
}

// Stored sizes stay in local units; world scale enters only here, so a change of scale means
// building the parameters again. Absolute values keep a mirrored transform from giving negative
// sizes. A radius of 0.5 under scale (2, 1, -3) becomes 0.5 * 3 = 1.5.
CrowdMemberParams NavMeshAgent::BuildParameters() const
{
    Vector3f scale(1.0f, 1.0f, 1.0f);
    if (const Transform* transform = GetTransform())
        scale = transform->GetWorldScaleLossy();
    CrowdMemberParams params{};
    params.radius = CrowdSize(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    params.height = CrowdSize(m_Height * std::fabs(scale.y));
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The order is inverted for the crowd: a priority of 0 is passed as 99, and 50 as 49.
    params.priority = 99 - m_AvoidancePriority;
    params.updateFlags = uint8_t((m_ObstacleAvoidanceType != 0 ? kCrowdAvoidance : 0) |
                                 (m_AutoTraverseOffMeshLink ? kCrowdTraverseLinks : 0) |
                                 (m_AutoBraking ? kCrowdBraking : 0));
    params.avoidanceQuality = uint8_t(m_ObstacleAvoidanceType);
    params.walkableMask = m_WalkableMask;
    return params;
}

// Does nothing, without a warning, while the game is not running. The handle is written by
// addMember, so ValidateAgent and Warp make sure that no member is held before they call this.
void NavMeshAgent::JoinCrowd()
{
    if (!IsGameRunning())
        return;
    NavMeshManager* manager = GetNavMeshManager();
    CrowdSimulation* crowd = Crowd();
    if (manager == nullptr || manager->GetNavMeshQuery() == nullptr || crowd == nullptr)
    {
        WarningString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    const Vector3f start = GroundPoint();
    if (!crowd->addMember(&start.x, BuildParameters(), &m_CrowdHandle))
    {
        WarningStringObject("Failed to create agent because it is not close enough to the NavMesh", GetInstanceID());
        return;
    }
    // The member's corridor, not the transform, supplies the first target and destination, so
    // GetDestination has a finite point to return before SetDestination is called.
    const CrowdMember& member = crowd->getMember(m_CrowdHandle);
    m_TargetPolygon = member.corridor.first();
    m_Destination = m_RequestedDestination = Vector3f(member.corridor.position());
    m_CachedYaw = kInfinity;
    float costs[32];
    // A new member starts with the shared layer costs, or 1 without them. SetLayerCost changes the
    // live member only, so leaving and joining again, as Warp does, returns to these.
    const NavMeshLayers* layers = GetNavMeshLayers();
    for (unsigned layer = 0; layer < 32; ++layer)
        costs[layer] = layers != nullptr ? layers->GetLayerCost(layer) : 1.0f;
    crowd->setMemberLayerCosts(m_CrowdHandle, costs, 32);
}

// A second call does nothing. The handle is cleared even if the crowd itself is gone, since
// InCrowd must not lead later calls to a member that no longer exists.
void NavMeshAgent::LeaveCrowd()
{
    if (!InCrowd())
        return;
    if (CrowdSimulation* crowd = Crowd())
        crowd->removeMember(&m_CrowdHandle);
    m_CrowdHandle = -1;
    m_TargetPolygon = 0xFFFFFFFFu;
}

// Outside the crowd this is another attempt to join. Inside, the member is relocated, and an agent
// that cannot be relocated leaves the crowd.
void NavMeshAgent::ValidateAgent()
{
    if (!InCrowd())
    {
        JoinCrowd();
        return;
    }
    // Forgetting the polygon makes the SetDestination below request a new path instead of
    // adjusting the old target.
    m_TargetPolygon = 0xFFFFFFFFu;
    if (!Crowd()->relocateMember(m_CrowdHandle))
    {
        LeaveCrowd();
        return;
    }
    if (m_AutoRepath && (m_StateFlags & kHasDestination) != 0)
    {
        // SetDestination ends a stop and turns position updates on again, so both states are saved
        // here and put back afterwards. Without this, a stopped agent would start walking after a
        // relocation.
        const bool stopped = (m_StateFlags & kStopped) != 0, updatePosition = GetUpdatePosition();
        SetDestination(m_RequestedDestination);
        SetFlag(kStopped, stopped);
        SetUpdatePosition(updatePosition);
    }
}

// Clamping comes before sending, which lets setters store raw values: SetAvoidancePriority(150)
// ends with 99 stored and 0 sent to the crowd.
void NavMeshAgent::PushAgentParameters()
{
    CheckConsistency();
    if (InCrowd())
        Crowd()->setMemberParams(m_CrowdHandle, BuildParameters());
}

// Used by calls that make no sense without a member, and reports the name it is given. Plain
// getters such as GetVelocity test InCrowd instead and return a default in silence.
bool NavMeshAgent::Guard(const char* name) const
{
    if (InCrowd())
        return true;
    ErrorString(std::string("\"") + name + "\" can only be called on an active agent that has been placed on a NavMesh.");
    return false;
}

bool NavMeshAgent::Accept(float value, ValueKind kind, const char* what)
{
    return AcceptFinite(value, kind, &m_RefusedKinds, "NavMeshAgent", what, GetInstanceID());
}

// A vector with a bad component is handed on as NaN, so the scalar overload does the refusing and
// the report for its kind.
bool NavMeshAgent::Accept(const Vector3f& value, ValueKind kind, const char* what)
{
    return Finite(value) ? true : Accept(std::numeric_limits<float>::quiet_NaN(), kind, what);
}

// Returns whether the bit changed. SetUpdatePosition relies on this to act only on a real switch.
bool NavMeshAgent::SetFlag(StateFlag flag, bool on)
{
    const bool was = (m_StateFlags & flag) != 0;
    m_StateFlags = uint8_t(on ? (m_StateFlags | flag) : (m_StateFlags & ~flag));
    return was != on;
}

// False means that the target was not taken. An earlier target may then still be in force, since
// failures return before m_Destination and m_TargetPolygon are changed.
bool NavMeshAgent::SetDestination(const Vector3f& target)
{
    if (!Guard("SetDestination") || !Accept(target, kValueDestination, "destination"))
        return false;
    CrowdSimulation* crowd = Crowd();
    // Stored before the search, so a point that finds no polygon now is still remembered and can
    // be tried again by the automatic repath.
    m_RequestedDestination = target;
    SetFlag(kHasDestination, true);
    NavPolyRef polygon = 0;
    float nearest[3];
    // The search can succeed without finding a polygon, so the reference must be tested as well as
    // the status.
    if (NavStatusFailed(crowd->query()->findNearestPoly(&target.x, crowd->searchExtents(),
                                                        &crowd->getMemberFilter(m_CrowdHandle), &polygon, nearest)) ||
        polygon == 0)
        return false;
    // A new path is requested when there is no target, when the polygon differs or when the
    // corridor is stale. Otherwise the point has moved within the same polygon, and adjusting the
    // end of the present path is enough.
    if (m_TargetPolygon == 0xFFFFFFFFu || m_TargetPolygon != polygon || IsPathStale())
    {
        if (!crowd->requestMoveTarget(m_CrowdHandle, polygon, nearest))
            return false;
        m_TargetPolygon = polygon;
    }
    else if (!crowd->adjustMoveTarget(m_CrowdHandle, m_TargetPolygon, nearest))
        return false;
    m_Destination = Vector3f(nearest);
    // A new destination ends a stop. If position updates were off, turning them on moves the
    // member to the transform's ground point.
    if ((m_StateFlags & kStopped) != 0)
    {
        SetFlag(kStopped, false);
        SetUpdatePosition(true);
    }
    return true;
}

// Once the path is settled, the answer is the corridor's own target, which may differ from the
// point asked for. While a request is pending, the stored point is returned.
Vector3f NavMeshAgent::GetDestination() const
{
    if (HasPath() && !PathPending())
        return Vector3f(Crowd()->getMember(m_CrowdHandle).corridor.target());
    return m_Destination;
}

// Clearing kHasDestination matters most: with it set, the automatic repath could bring the path
// straight back.
void NavMeshAgent::ResetPath()
{
    if (!Guard("ResetPath"))
        return;
    Crowd()->resetMoveTarget(m_CrowdHandle);
    SetFlag(kArrived, false);
    SetFlag(kStopped, false);
    SetFlag(kHasDestination, false);
    m_TargetPolygon = 0xFFFFFFFFu;
}

// A walking member needs at least one corner ahead to count as having a path. One on a link or
// waiting at one has a path even without corners.
bool NavMeshAgent::HasPath() const
{
    if (!InCrowd() || m_TargetPolygon == 0xFFFFFFFFu)
        return false;
    const CrowdMember& member = Crowd()->getMember(m_CrowdHandle);
    return member.state == kCrowdOnOffMeshLink || member.state == kCrowdWaitingAtLink ||
           (member.state == kCrowdWalking && member.cornerCount > 0);
}

bool NavMeshAgent::PathPending() const
{
    return InCrowd() && Crowd()->getMember(m_CrowdHandle).pendingRequest != 0;
}

bool NavMeshAgent::IsPathStale() const
{
    return InCrowd() && Crowd()->getMember(m_CrowdHandle).corridor.isStale();
}

// 0 is a complete path, 1 a partial one and 2 an invalid one or no member. CopyPathTo stores this
// number in path.status, so it must match the constants of NavMeshPath.
int NavMeshAgent::GetPathStatus() const
{
    if (!InCrowd() || !Crowd()->getMember(m_CrowdHandle).corridor.isValid())
        return 2;
    return Crowd()->getMember(m_CrowdHandle).corridor.isPartial() ? 1 : 0;
}

Vector3f NavMeshAgent::GetPathEndPosition() const
{
    // Outside the crowd, the stored destination.
    return InCrowd() ? Vector3f(Crowd()->getMember(m_CrowdHandle).corridor.target()) : m_Destination;
}

// Infinity on failure keeps a caller's "close enough" test from passing for an agent outside the
// crowd.
float NavMeshAgent::GetRemainingDistance()
{
    if (!Guard("GetRemainingDistance"))
        return kInfinity;
    return Crowd()->remainingDistance(m_CrowdHandle);
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    return InCrowd() && Crowd()->getMember(m_CrowdHandle).state == kCrowdOnOffMeshLink;
}

void NavMeshAgent::CompleteOffMeshLink()
{
    if (Guard("CompleteOffMeshLink"))
        Crowd()->completeLinkTraversal(m_CrowdHandle);
}

// The agent leaves the crowd before the transform moves, so OnTransformChanged finds no member to
// drag along. JoinCrowd then reads the ground point at the new place, which requires this order.
// If no mesh is close enough the result is false, but the transform has moved all the same.
bool NavMeshAgent::Warp(const Vector3f& position)
{
    if (!Accept(position, kValueWarp, "warp position"))
        return false;
    LeaveCrowd();
    if (Transform* transform = GetTransform())
        transform->SetPosition(position);
    JoinCrowd();
    return InCrowd();
}

// The offset is added to the member's position, not the transform's. The transform follows at once
// if position updates are on.
void NavMeshAgent::Move(const Vector3f& offset)
{
    if (!Guard("Move") || !Accept(offset, kValueMove, "move offset"))
        return;
    CrowdSimulation* crowd = Crowd();
    const Vector3f target = Vector3f(crowd->getMember(m_CrowdHandle).position) + offset;
    crowd->moveMember(m_CrowdHandle, &target.x);
    if (GetUpdatePosition())
        PlaceTransformOnMember();
}

// Without stopUpdates only the flag is set, and the next UpdateAgentState halts the member. With
// it, the velocity is zeroed now and the transform is no longer written: kUpdatePosition goes off,
// and kUpdatesStopped holds back rotation.
void NavMeshAgent::Stop(bool stopUpdates)
{
    if (!Guard("Stop"))
        return;
    SetFlag(kStopped, true);
    if (!stopUpdates)
        return;
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    Crowd()->setMemberVelocity(m_CrowdHandle, zero);
    SetFlag(kUpdatePosition, false);
    SetFlag(kUpdatesStopped, true);
}

// The rotation lock is not lifted here; UpdateAgentState clears kUpdatesStopped once it sees that
// kStopped is off.
void NavMeshAgent::Resume()
{
    if (!Guard("Resume"))
        return;
    SetFlag(kStopped, false);
    SetUpdatePosition(true);
}

Vector3f NavMeshAgent::GetVelocity() const
{
    return InCrowd() ? Vector3f(Crowd()->getMember(m_CrowdHandle).stepVelocity) : Vector3f(0, 0, 0);
}

void NavMeshAgent::SetVelocity(const Vector3f& velocity)
{
    if (InCrowd() && Accept(velocity, kValueVelocity, "velocity"))
        Crowd()->setMemberVelocity(m_CrowdHandle, &velocity.x);
}

Vector3f NavMeshAgent::GetDesiredVelocity() const
{
    return InCrowd() ? Vector3f(Crowd()->getMember(m_CrowdHandle).plannedVelocity) : Vector3f(0, 0, 0);
}

// Converts from the member to the transform: the answer is where the origin must stand for the
// ground point to lie on the member.
Vector3f NavMeshAgent::GetNextPosition() const
{
    const Transform* transform = GetTransform();
    if (transform == nullptr)
        return Vector3f(0, 0, 0);
    if (!InCrowd())
        return transform->GetPosition();
    return transform->PositionPlacingLocalPointAt(Vector3f(Crowd()->getMember(m_CrowdHandle).position),
                                                  Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

// Takes the base offset off to get from the origin to the ground: for an upright agent with offset
// 1, position (0, 3, 0) moves the member towards (0, 2, 0). The transform is not touched here;
// UpdateAgentTransform writes it later if position updates are on.
void NavMeshAgent::SetNextPosition(const Vector3f& position)
{
    if (!InCrowd() || !Accept(position, kValueNextPosition, "next position"))
        return;
    const Transform* transform = GetTransform();
    const Vector3f offset = transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, m_BaseOffset, 0.0f))
                                                 : Vector3f(0.0f, m_BaseOffset, 0.0f);
    const Vector3f target = position - offset;
    Crowd()->moveMember(m_CrowdHandle, &target.x);
}

Vector3f NavMeshAgent::GetSteeringTarget() const
{
    if (!InCrowd())
    {
        const Transform* transform = GetTransform();
        return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    }
    return Vector3f(Crowd()->steeringTarget(m_CrowdHandle));
}

void NavMeshAgent::SetSpeed(float speed)
{
    if (!Accept(speed, kValueSpeed, "speed"))
        return;
    m_Speed = speed < 0.0f ? 0.0f : (speed > kMaximumSpeed ? kMaximumSpeed : speed);
    PushAgentParameters();
}

// Measured in degrees per second. A negative value is stored first and then raised to 0 by the
// clamping in PushAgentParameters.
void NavMeshAgent::SetAngularSpeed(float angularSpeed)
{
    if (!Accept(angularSpeed, kValueAngularSpeed, "angular speed"))
        return;
    m_AngularSpeed = angularSpeed;
    PushAgentParameters();
}

void NavMeshAgent::SetAcceleration(float acceleration)
{
    if (!Accept(acceleration, kValueAcceleration, "acceleration"))
        return;
    m_Acceleration = acceleration;
    PushAgentParameters();
}

void NavMeshAgent::SetRadius(float radius)
{
    if (!Accept(radius, kValueRadius, "radius"))
        return;
    m_Radius = AtLeastSize(radius);
    PushAgentParameters();
}

void NavMeshAgent::SetHeight(float height)
{
    if (!Accept(height, kValueHeight, "height"))
        return;
    m_Height = AtLeastSize(height);
    PushAgentParameters();
}

// The base offset is not among the crowd parameters. The member stays where it is and the
// transform is shifted to suit.
void NavMeshAgent::SetBaseOffset(float offset)
{
    if (!Accept(offset, kValueBaseOffset, "base offset"))
        return;
    m_BaseOffset = offset;
    if (InCrowd() && GetUpdatePosition())
        PlaceTransformOnMember();
}

// Nothing is pushed, because UpdateAgentState compares this distance itself on each run.
void NavMeshAgent::SetStoppingDistance(float distance)
{
    if (Accept(distance, kValueStoppingDistance, "stopping distance"))
        m_StoppingDistance = distance;
}

void NavMeshAgent::SetAvoidancePriority(int priority)
{
    m_AvoidancePriority = priority;
    PushAgentParameters();
}

void NavMeshAgent::SetObstacleAvoidanceType(int type)
{
    m_ObstacleAvoidanceType = type;
    PushAgentParameters();
}

void NavMeshAgent::SetWalkableMask(uint32_t mask)
{
    if (mask == m_WalkableMask)
        return;
    m_WalkableMask = mask;
    PushAgentParameters();
}

void NavMeshAgent::SetAutoTraverseOffMeshLink(bool value)
{
    m_AutoTraverseOffMeshLink = value;
    PushAgentParameters();
}

void NavMeshAgent::SetAutoBraking(bool value)
{
    m_AutoBraking = value;
    PushAgentParameters();
}

// While updates are off, the member can move on without the transform. Switching them on resolves
// the difference in the transform's favour: the member is set to the ground point. Repeating the
// current value has no effect.
void NavMeshAgent::SetUpdatePosition(bool value)
{
    if (!SetFlag(kUpdatePosition, value) || !value || !InCrowd())
        return;
    const Vector3f ground = GroundPoint();
    Crowd()->setMemberPosition(m_CrowdHandle, &ground.x);
}

// The transform may have been turned while updates were off, so the heading is read afresh instead
// of continuing from an old yaw.
void NavMeshAgent::SetUpdateRotation(bool value)
{
    SetFlag(kUpdateRotation, value);
    if (value)
        m_CachedYaw = kInfinity;
}

void NavMeshAgent::SetLayerCost(unsigned layer, float cost)
{
    if (!Guard("SetLayerCost"))
        return;
    // Filters hold 32 layer costs, so 31 is the last valid index; the unsigned type leaves no
    // negative case to test.
    if (layer >= 32)
    {
        ErrorString("Index out of bounds");
        return;
    }
    if (Accept(cost, kValueLayerCost, "layer cost"))
        Crowd()->setMemberLayerCost(m_CrowdHandle, int(layer), cost);
}

float NavMeshAgent::GetLayerCost(unsigned layer) const
{
    if (!Guard("GetLayerCost"))
        return 0.0f;
    if (layer >= 32)
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return Crowd()->getMemberFilter(m_CrowdHandle).costs[layer];
}

NavPolyRef NavMeshAgent::GetCurrentOffMeshConnection() const
{
    return InCrowd() ? Crowd()->getLinkTraversal(m_CrowdHandle).link : 0;
}

void NavMeshAgent::SetCurrentOffMeshConnection(NavPolyRef reference)
{
    if (InCrowd())
        Crowd()->setLinkTraversalRef(m_CrowdHandle, reference);
}

// Decides from the remaining distance whether the member should walk or halt, then whether its
// path must be requested again. Nothing here writes the transform.
void NavMeshAgent::UpdateAgentState()
{
    if (!InCrowd())
        return;
    CrowdSimulation* crowd = Crowd();
    const float remaining = crowd->remainingDistance(m_CrowdHandle);
    // The comparison is strict, so with a stopping distance of 0 a remaining distance of 0 does
    // not count as arrived.
    SetFlag(kArrived, HasPath() && remaining < m_StoppingDistance);
    if ((m_StateFlags & kStopped) == 0)
        SetFlag(kUpdatesStopped, false);
    // Sent on every run, so a halted member sets off again as soon as neither flag holds, for
    // example after a farther target.
    if ((m_StateFlags & (kArrived | kStopped)) != 0)
        crowd->haltMember(m_CrowdHandle);
    else
        crowd->resumeMember(m_CrowdHandle);
    if (!m_AutoRepath || (m_StateFlags & kHasDestination) == 0)
        return;
    const CrowdMember& member = crowd->getMember(m_CrowdHandle);
    // An invalid corridor is replaced at once. A partial one is replaced only when it is also
    // stale and the member has come within its own radius of the end, so it first walks as far as
    // the path leads. A member on a link is left to finish crossing in that second case.
    const bool repath = !member.corridor.isValid() ||
                        (member.state != kCrowdOnOffMeshLink && member.corridor.isPartial() &&
                         member.corridor.isStale() && remaining <= member.params.radius);
    if (repath)
    {
        // Without this, a matching polygon could lead SetDestination to adjust the old path rather
        // than request one.
        m_TargetPolygon = 0xFFFFFFFFu;
        SetDestination(m_RequestedDestination);
    }
}

void NavMeshAgent::PlaceTransformOnMember()
{
    Transform* transform = GetTransform();
    if (transform == nullptr)
        return;
    const Vector3f at = transform->PositionPlacingLocalPointAt(Vector3f(Crowd()->getMember(m_CrowdHandle).position),
                                                                Vector3f(0.0f, -m_BaseOffset, 0.0f));
    transform->SetPosition(at);
}

// Turns m_CachedYaw towards the direction of travel by one time step. The yaw must already be
// finite, which UpdateAgentTransform ensures before the call.
void NavMeshAgent::TurnHeading(const float* velocity, float dt)
{
    const float x = velocity[0], z = velocity[2];
    // Below about 0.03 units per second the direction means little, so the heading is held.
    if (x * x + z * z <= 0.001f)
        return;
    // Yaw 0 looks along +z. The difference is wrapped to the shorter way round: from a yaw of 10
    // degrees to a heading of -10, -20 wraps to 340 and then back to -20, a short turn to the
    // left.
    float delta = std::atan2(x, z) - m_CachedYaw;
    delta -= std::floor(delta / kTwoPi) * kTwoPi;
    if (delta > kTwoPi * 0.5f)
        delta -= kTwoPi;
    const float speed = std::sqrt(x * x + z * z);
    const float limit = m_AngularSpeed / 360.0f * kTwoPi;
    // The turn slows as the remaining angle shrinks and quickens with speed, up to the angular
    // speed. At 0.1 radians and speed 3.5 the rate is 0.1 * 4.5 = 0.45, well under the 2.09 of the
    // default 120 degrees.
    const float rate = std::min(limit, std::fabs(delta) * (speed + 1.0f));
    // Capping the step at the remaining angle stops a long frame from overshooting the heading.
    const float step = std::min(dt * rate, std::fabs(delta));
    m_CachedYaw += delta >= 0.0f ? step : -step;
}

// Writes position and rotation without notification, gathers the change bits and then notifies
// once for both.
void NavMeshAgent::UpdateAgentTransform(float dt)
{
    Transform* transform = GetTransform();
    if (!InCrowd() || transform == nullptr)
        return;
    const CrowdMember& member = Crowd()->getMember(m_CrowdHandle);
    int changed = 0;
    if (GetUpdatePosition())
    {
        // Without a base offset the transform's origin stands on the member.
        const Vector3f at = m_BaseOffset == 0.0f ? Vector3f(member.position)
                                                 : transform->PositionPlacingLocalPointAt(
                                                       Vector3f(member.position), Vector3f(0.0f, -m_BaseOffset, 0.0f));
        transform->SetPositionWithoutNotification(at);
        changed |= kPositionChanged;
    }
    if (GetUpdateRotation() && (m_StateFlags & kUpdatesStopped) == 0)
    {
        // An unset yaw starts from the transform's present rotation, so outside turns are
        // respected.
        if (m_CachedYaw == kInfinity)
            m_CachedYaw = QuaternionToEuler(transform->GetRotation()).y;
        TurnHeading(member.velocity, dt);
        // The half-angle form of a rotation about the y axis alone, so any pitch or roll on the
        // transform is replaced.
        transform->SetRotationWithoutNotification(
            Quaternionf(0.0f, std::sin(m_CachedYaw * 0.5f), 0.0f, std::cos(m_CachedYaw * 0.5f)));
        changed |= kRotationChanged;
    }
    if (changed == 0)
        return;
    // Agents do not hear their own write-back.
    MessageDispatchTable* table = GetMessageDispatchTable();
    // If the message came back, OnTransformChanged would set the member's position again and
    // discard the cached yaw on every frame. The switch covers the whole class, so it must be
    // turned on again after the notification, and no return may be added in between.
    if (table != nullptr)
        table->SetMessageCallback(ClassID(NavMeshAgent), kOnTransformChanged.index, false);
    transform->NotifyTransformChanged(changed);
    if (table != nullptr)
        table->SetMessageCallback(ClassID(NavMeshAgent), kOnTransformChanged.index, true);
}

// Handles changes made by others: a move carries the member along, a turn discards the cached yaw,
// and a new scale alters the radius and height that BuildParameters computes.
void NavMeshAgent::OnTransformChanged(MessageData& data)
{
    if (!InCrowd())
        return;
    const int mask = data.GetInt();
    if ((mask & kPositionChanged) != 0)
    {
        const Vector3f ground = GroundPoint();
        Crowd()->setMemberPosition(m_CrowdHandle, &ground.x);
    }
    if ((mask & kRotationChanged) != 0)
        m_CachedYaw = kInfinity;
    if ((mask & kScaleChanged) != 0)
        PushAgentParameters();
}

// The old path and destination are dropped before the new path is examined, so they are lost even
// when it is refused. As kHasDestination is then off, the automatic repath does not replace a path
// set here.
bool NavMeshAgent::SetPath(const NavMeshPath& path)
{
    if (!Guard("SetPath"))
        return false;
    ResetPath();
    if (path.status == NavMeshPath::kPathInvalid || path.polygonCount == 0)
        return false;
    CrowdSimulation* crowd = Crowd();
    crowd->setMemberPath(m_CrowdHandle, &path.start.x, &path.end.x, path.polygons, path.polygonCount,
                         path.status == NavMeshPath::kPathPartial);
    // The crowd's corridor must end on the path's last polygon for the path to count as taken.
    // Otherwise m_TargetPolygon stays unset and HasPath returns false.
    const NavPolyRef last = crowd->getMember(m_CrowdHandle).corridor.last();
    if (last != path.polygons[path.polygonCount - 1])
        return false;
    m_TargetPolygon = last;
    return true;
}

void NavMeshAgent::CopyPathTo(NavMeshPath& path) const
{
    if (!InCrowd())
    {
        path.polygonCount = 0;
        path.status = NavMeshPath::kPathInvalid;
        return;
    }
    const PolygonCorridor& corridor = Crowd()->getMember(m_CrowdHandle).corridor;
    // A corridor longer than kMaxPolygons is copied from its start up to that limit.
    const int count = std::min(corridor.count(), NavMeshPath::kMaxPolygons);
    std::copy(corridor.path(), corridor.path() + count, path.polygons);
    path.polygonCount = count;
    path.start = Vector3f(corridor.position());
    path.end = Vector3f(corridor.target());
    path.status = GetPathStatus();
    // The path remembers the corridor's mesh as it was.
    path.changeStamp = corridor.isStale() ? 0u : Crowd()->query()->mesh()->ChangeStamp();
}

// Plans from the member's corridor position with the member's own filter, so its mask and layer
// costs apply. The agent's current path is not changed.
int NavMeshAgent::CalculatePolygonPath(const Vector3f& target, NavMeshPath& path)
{
    const NavMesh* mesh = SceneNavMesh();
    if (!Guard("CalculatePolygonPath") || mesh == nullptr || !Accept(target, kValueDestination, "destination"))
        return 0;
    const CrowdSimulation& crowd = *Crowd();
    return mesh->CalculatePolygonPath(path, Vector3f(crowd.getMember(m_CrowdHandle).corridor.position()), target,
                                      crowd.getMemberFilter(m_CrowdHandle));
}

bool NavMeshAgent::Raycast(const Vector3f& target, NavMeshHit& hit)
{
    const NavMesh* mesh = SceneNavMesh();
    if (!Guard("Raycast") || mesh == nullptr || !Accept(target, kValueDestination, "destination"))
        return false;
    const CrowdSimulation& crowd = *Crowd();
    return mesh->Raycast(hit, Vector3f(crowd.getMember(m_CrowdHandle).corridor.position()), target,
                         crowd.getMemberFilter(m_CrowdHandle));
}

bool NavMeshAgent::FindClosestEdge(NavMeshHit& hit)
{
    const NavMesh* mesh = SceneNavMesh();
    if (!Guard("DistanceToEdge") || mesh == nullptr)
        return false;
    const CrowdSimulation& crowd = *Crowd();
    return mesh->FindClosestEdge(hit, Vector3f(crowd.getMember(m_CrowdHandle).corridor.position()),
                                 crowd.getMemberFilter(m_CrowdHandle));
}

// Looks ahead along the member's corners, up to maxDistance, and returns true when something
// blocks the way under the narrowed mask. It sees no farther than the corners the member holds.
bool NavMeshAgent::SamplePathPosition(int passableMask, float maxDistance, NavMeshHit& hit)
{
    if (!Guard("SamplePathPosition"))
        return false;
    const CrowdSimulation& crowd = *Crowd();
    const CrowdMember& member = crowd.getMember(m_CrowdHandle);
    nmQueryFilter filter = crowd.getMemberFilter(m_CrowdHandle);
    // The filter is a local copy, so narrowing it leaves the member's own mask as it was.
    filter.includeMask &= uint32_t(passableMask);
    // The flags of the polygon (or link) the member is on.
    const NavPolyRef onLink = crowd.getLinkTraversal(m_CrowdHandle).link;
    const NavPolyRef under = member.state == kCrowdOnOffMeshLink && onLink != 0 ? onLink : member.corridor.first();
    const uint32_t areaMask = under != 0 ? crowd.query()->polygonFlags(under) : 0xFFFFu;
    const Vector3f from(member.corridor.position());
    // Nothing to walk. The negated comparison also catches a NaN distance.
    if (member.cornerCount == 0 || !(maxDistance > 0.0f))
    {
        hit.Reset();
        hit.position = Vector3f(member.position);
        hit.distance = 0.0f;
        hit.mask = areaMask;
        hit.hit = 0;
        return false;
    }
    // The starting polygon is itself excluded by the mask, so the hit lies at distance 0.
    if (!crowd.query()->passesFilter(member.corridor.first(), &filter))
    {
        hit.Reset();
        hit.position = from;
        hit.distance = 0.0f;
        hit.mask = areaMask;
        hit.hit = 1;
        return true;
    }
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
        return false;
    Vector3f previous = from;
    float walked = 0.0f;
    for (int i = 0; i < member.cornerCount; ++i)
    {
        Vector3f corner(&member.corners[i * 3]);
        const float length = Magnitude(corner - previous);
        // The segment that reaches maxDistance is cut short. With maxDistance 5, 3 already walked
        // and a length of 4, the corner is pulled back to 2 / 4 of the segment. The length test
        // below avoids dividing by zero.
        const bool last = length >= maxDistance - walked;
        if (last && length > 0.0f)
            corner = previous + (corner - previous) * ((maxDistance - walked) / length);
        if (mesh->Raycast(hit, previous, corner, filter))
        {
            // Raycast measures from the start of this segment, so the earlier segments are added.
            hit.distance += walked;
            return true;
        }
        if (last)
        {
            hit.distance = maxDistance;
            return false;
        }
        walked += length;
        previous = corner;
    }
    return false;
}

// Deactivating remembers the link's owner, and the next activation uses that memory once and
// clears it. With an owning component the change goes through the component; otherwise it goes to
// the settings by link reference.
void NavMeshAgent::ActivateCurrentOffMeshLink(bool activated)
{
    if (!IsOnOffMeshLink())
        return;
    const NavPolyRef link = Crowd()->getLinkTraversal(m_CrowdHandle).link;
    int owner = 0;
    if (activated)
    {
        owner = m_ActivatedLinkInstanceID;
        m_ActivatedLinkInstanceID = 0;
    }
    else
    {
        // Starting from 0 means that a lookup which sets nothing leaves no owner, and the settings
        // take the change.
        uint32_t userId = 0;
        Crowd()->query()->mesh()->GetOffMeshLinkUserId(link, &userId);
        m_ActivatedLinkInstanceID = int(userId);
        owner = int(userId);
    }
    Object* object = owner != 0 ? Object::FindObjectByInstanceID(owner) : nullptr;
    // The class is checked because the cast itself is not: an instance ID could belong to some
    // other kind of object.
    if (object != nullptr && object->IsDerivedFromClassID(ClassID(OffMeshLink)))
        static_cast<OffMeshLink*>(object)->SetActivated(activated);
    else if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkActive(link, activated);
}

namespace
{
// valid, activated, owner and kind of a link; false (the record zero) when
// the mesh knows no such link.
bool FillLinkInfo(const nmNavMesh& mesh, NavPolyRef link, OffMeshLinkData* data)
{
    uint32_t userId = 0;
    uint16_t kind = 0;
    bool activated = false;
    *data = OffMeshLinkData{};
    if (!mesh.GetOffMeshLinkInfo(link, &userId, &kind, &activated))
        return false;
    data->valid = 1;
    data->activated = activated ? 1 : 0;
    data->instanceID = int32_t(userId);
    data->linkType = kind;
    return true;
}
} // namespace

// The record stays zero, with valid at 0, unless the member is on a link now. The end points come
// from the traversal under way.
OffMeshLinkData NavMeshAgent::GetCurrentOffMeshLinkData() const
{
    OffMeshLinkData data{};
    if (!IsOnOffMeshLink())
        return data;
    const LinkTraversal& traversal = Crowd()->getLinkTraversal(m_CrowdHandle);
    if (!FillLinkInfo(*Crowd()->query()->mesh(), traversal.link, &data))
        return data;
    data.start = Vector3f(traversal.linkStart);
    data.end = Vector3f(traversal.linkEnd);
    return data;
}

OffMeshLinkData NavMeshAgent::GetNextOffMeshLinkData() const
{
    OffMeshLinkData data{};
    if (!InCrowd())
        return data;
    const PolygonCorridor& corridor = Crowd()->getMember(m_CrowdHandle).corridor;
    if (!corridor.isValid())
        return data;
    const nmNavMesh& mesh = *Crowd()->query()->mesh();
    // Starts at 1 because the end point lookup also needs the polygon before the link. The first
    // link found ends the search.
    for (int i = 1; i < corridor.count(); ++i)
    {
        if (!FillLinkInfo(mesh, corridor.path()[i], &data))
            continue;
        float start[3], end[3];
        // FillLinkInfo has already marked data as valid, so a failure here must return a fresh,
        // empty record.
        if (NavStatusFailed(mesh.GetOffMeshLinkEndPoints(corridor.path()[i - 1], corridor.path()[i], start, end)))
            return OffMeshLinkData{};
        data.start = Vector3f(start);
        data.end = Vector3f(end);
        return data;
    }
    return OffMeshLinkData{};
}

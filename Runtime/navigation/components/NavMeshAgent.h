#pragma once
// The component that walks its game object on the navigation mesh: it holds
// the agent's settings, owns at most one crowd member, asks the crowd for
// destinations, and writes the member's position and heading back into the
// transform every frame. Values that scripts set are checked: a value that
// is not finite is refused (reported once per agent and kind of value) and
// the old one kept.

#include <cstdint>

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/navigation/crowd/CrowdMember.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/serialize/TransferBase.h"

struct MessageData;
struct NavMeshHit;
struct NavMeshPath;
class NavMesh;
class Transform;

/// A link an agent is on or comes to next, as scripts read it (40 bytes,
/// the managed record's layout); all zero when it names no link.
struct OffMeshLinkData
{
    int32_t valid;
    int32_t activated;
    int32_t instanceID;
    int32_t linkType;
    Vector3f start;
    Vector3f end;
};
static_assert(sizeof(OffMeshLinkData) == 40, "the managed record's layout");

class NavMeshAgent : public Behaviour
{
    REGISTER_DERIVED_CLASS(NavMeshAgent, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    NavMeshAgent(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshAgent() override;
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    /// Sizes the agent from its game object's local bounds.
    void ResetToDefaults() override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    // Destination and path.
    /// True when the crowd accepted the target; guarded.
    bool SetDestination(const Vector3f& target);
    Vector3f GetDestination() const;
    void ResetPath();
    bool HasPath() const;
    bool PathPending() const;
    bool IsPathStale() const;
    /// 0 complete, 1 partial, 2 invalid.
    int GetPathStatus() const;
    Vector3f GetPathEndPosition() const;
    float GetRemainingDistance();
    bool IsOnOffMeshLink() const;
    void CompleteOffMeshLink();
    /// On a link: switches it (its component's, else the baked polygon's).
    void ActivateCurrentOffMeshLink(bool activated);
    OffMeshLinkData GetCurrentOffMeshLinkData() const;
    OffMeshLinkData GetNextOffMeshLinkData() const;

    // Paths and questions from the member's corridor position, with the
    // agent's filter, on the scene's mesh; guarded.
    bool SetPath(const NavMeshPath& path);
    /// Invalid and empty outside the crowd.
    void CopyPathTo(NavMeshPath& path) const;
    /// The polygon count of the path found.
    int CalculatePolygonPath(const Vector3f& target, NavMeshPath& path);
    bool Raycast(const Vector3f& target, NavMeshHit& hit);
    bool FindClosestEdge(NavMeshHit& hit);
    bool SamplePathPosition(int passableMask, float maxDistance, NavMeshHit& hit);

    // Motion.
    bool Warp(const Vector3f& position);
    void Move(const Vector3f& offset);
    void Stop(bool stopUpdates);
    void Resume();
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetDesiredVelocity() const;
    Vector3f GetNextPosition() const;
    void SetNextPosition(const Vector3f& position);
    Vector3f GetSteeringTarget() const;

    // Settings; the setters push the parameters to the crowd.
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float angularSpeed);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetBaseOffset() const { return m_BaseOffset; }
    void SetBaseOffset(float offset);
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance);
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int priority);
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    void SetObstacleAvoidanceType(int type);
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t mask);
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool value);
    bool GetAutoBraking() const { return m_AutoBraking; }
    void SetAutoBraking(bool value);
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool value) { m_AutoRepath = value; }
    bool GetUpdatePosition() const { return (m_StateFlags & kUpdatePosition) != 0; }
    void SetUpdatePosition(bool value);
    bool GetUpdateRotation() const { return (m_StateFlags & kUpdateRotation) != 0; }
    void SetUpdateRotation(bool value);
    void SetLayerCost(unsigned layer, float cost);
    float GetLayerCost(unsigned layer) const;

    // The manager's calls.
    void UpdateAgentState();
    void UpdateAgentTransform(float dt);
    void ValidateAgent();
    void LeaveCrowd();
    NavPolyRef GetCurrentOffMeshConnection() const;
    void SetCurrentOffMeshConnection(NavPolyRef reference);

    bool InCrowd() const { return m_CrowdHandle >= 0; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    int& ManagerIndex() { return m_ManagerIndex; }
    CrowdMemberParams BuildParameters() const;

private:
    enum StateFlag : uint8_t
    {
        kUpdatePosition = 1 << 0,
        kUpdateRotation = 1 << 1,
        kArrived = 1 << 2,
        kStopped = 1 << 3,
        kUpdatesStopped = 1 << 4,
        kHasDestination = 1 << 5,
    };
    // The kinds of script value, each refused and reported once.
    enum ValueKind : uint32_t
    {
        kValueSpeed = 1 << 0,
        kValueAngularSpeed = 1 << 1,
        kValueAcceleration = 1 << 2,
        kValueRadius = 1 << 3,
        kValueHeight = 1 << 4,
        kValueBaseOffset = 1 << 5,
        kValueStoppingDistance = 1 << 6,
        kValueDestination = 1 << 7,
        kValueWarp = 1 << 8,
        kValueMove = 1 << 9,
        kValueVelocity = 1 << 10,
        kValueNextPosition = 1 << 11,
        kValueLayerCost = 1 << 12,
    };

    void JoinCrowd();
    void PushAgentParameters();
    /// False, reported, while outside the crowd.
    bool Guard(const char* name) const;
    /// False, reported once per kind, for a value that is not finite.
    bool Accept(float value, ValueKind kind, const char* what);
    bool Accept(const Vector3f& value, ValueKind kind, const char* what);
    bool SetFlag(StateFlag flag, bool on);
    Transform* GetTransform() const;
    /// The world point the agent touches the mesh with.
    Vector3f GroundPoint() const;
    void PlaceTransformOnMember();
    void OnTransformChanged(MessageData& data);
    void TurnHeading(const float* velocity, float dt);

    float m_Radius;
    float m_Speed;
    float m_Acceleration;
    int m_AvoidancePriority;
    float m_AngularSpeed;
    float m_StoppingDistance;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoBraking;
    bool m_AutoRepath;
    float m_Height;
    float m_BaseOffset;
    uint32_t m_WalkableMask;
    int m_ObstacleAvoidanceType;

    Vector3f m_Destination;
    Vector3f m_RequestedDestination;
    float m_CachedYaw;
    int m_CrowdHandle;
    int m_ActivatedLinkInstanceID;
    int m_ManagerIndex;
    uint32_t m_TargetPolygon;
    uint8_t m_StateFlags;
    uint32_t m_RefusedKinds;
};

template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Radius);
    TRANSFER(m_Speed);
    TRANSFER(m_Acceleration);
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    TRANSFER(m_AngularSpeed);
    TRANSFER(m_StoppingDistance);
    TRANSFER(m_AutoTraverseOffMeshLink);
    TRANSFER(m_AutoBraking);
    TRANSFER(m_AutoRepath);
    transfer.Align();
    TRANSFER(m_Height);
    TRANSFER(m_BaseOffset);
    TRANSFER(m_WalkableMask);
    TRANSFER(m_ObstacleAvoidanceType);
}

void RegisterClass_NavMeshAgent();

#pragma once
// The records the crowd keeps per member slot, per obstacle slot and per
// pending move, and what one update hands to its member steps.
#include <cstdint>

#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/crowd/PolygonCorridor.h"
#include "Runtime/navigation/crowd/VelocitySampler.h"
#include "Runtime/navigation/crowd/WallCache.h"

class NeighbourGrid;

/// Member states.
enum CrowdMemberState : uint8_t
{
    kCrowdIdle = 0,
    kCrowdWalking = 1,
    kCrowdOnOffMeshLink = 2,
    kCrowdWaitingAtLink = 3,
};

/// Update flags of a member.
constexpr uint8_t kCrowdAvoidance = 0x01;
constexpr uint8_t kCrowdTraverseLinks = 0x02;
constexpr uint8_t kCrowdBraking = 0x04;

constexpr int kCrowdMaxNeighbours = 8;
constexpr int kCrowdMaxCorners = 4;
constexpr int kCrowdAvoidanceLevels = 5;

struct CrowdMemberParams
{
    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    int32_t priority;
    uint8_t updateFlags;
    uint8_t avoidanceQuality;
    uint32_t walkableMask;
};

struct CrowdNeighbour
{
    int32_t id;
    float timeToContact;
};

struct CrowdMember
{
    PolygonCorridor corridor;
    WallCache walls;
    CrowdMemberParams params;
    CrowdNeighbour neighbours[kCrowdMaxNeighbours];
    /// Neighbours in use; on a free slot, the next free slot.
    int32_t neighbourCount;
    NavPolyRef cornerRefs[kCrowdMaxCorners];
    float corners[kCrowdMaxCorners * 3];
    uint8_t cornerFlags[kCrowdMaxCorners];
    int32_t cornerCount;
    float position[3];
    float displacement[3];
    float desiredVelocity[3];
    float velocity[3];
    float plannedVelocity[3];
    /// The position before integration, then the velocity the step achieved.
    float stepVelocity[3];
    float remainingDistance;
    float topologyTimer;
    float desiredSpeed;
    uint8_t state;
    uint8_t active;
    uint8_t halted;
    uint8_t override;
    uint8_t pendingRequest;
};

struct CrowdObstacle
{
    float position[3];
    float velocity[3];
    float radius;
    float height;
};

struct LinkTraversal
{
    float startPosition[3];
    float linkStart[3];
    float linkEnd[3];
    NavPolyRef link;
    float travelled;
    float length;
};

/// Move request states.
enum MoveRequestState : uint8_t
{
    kMoveDropped = 0,
    kMoveDone = 1,
    kMoveWaitingForQueue = 2,
    kMoveWaitingForPath = 3,
    kMoveAdjustOnly = 4,
};

constexpr int kMoveTargetPathCapacity = 32;

struct MoveRequest
{
    uint8_t state;
    int32_t member;
    NavPolyRef targetRef;
    float targetPosition[3];
    uint32_t queueId;
    NavPolyRef adjustedRef;
    float adjustedPosition[3];
    NavPolyRef targetPath[kMoveTargetPathCapacity];
    int32_t targetPathCount;
};

/// What the member steps of one update read: step ids are positions in the
/// active-member list, then active-member count + k for active obstacle k.
struct CrowdStepContext
{
    const AvoidanceSettings* avoidance;
    const NeighbourGrid* grid;
    const nmQueryFilter* filters;
    CrowdMember* members;
    const CrowdObstacle* obstacles;
    const int32_t* activeMembers;
    const int32_t* activeObstacles;
    int32_t activeMemberCount;
    int32_t activeObstacleCount;
};

/// What the neighbour search reads of a member or obstacle, by grid id, packed
/// as the grid is built: the search reads a few of these per candidate, not
/// the candidate's whole record.
struct CrowdNeighbourView
{
    float position[3];
    float velocityX;
    float velocityZ;
    float radius;
    float height;
    /// The member's priority and slot; an obstacle's are the highest and -1.
    int32_t priority;
    int32_t slot;
};

/// One job's share of the active members, as slots in the crowd's step order.
struct CrowdJobSlice
{
    CrowdMember* members;
    LinkTraversal* traversals;
    const int32_t* active;
    int32_t count;
};

#pragma once
// Skeletons (flat node arrays, parents before children) and their poses,
// with the conversions between local and global poses.

#include "Runtime/animation/sarvel/math/Xform.h"
#include "Runtime/animation/sarvel/memory/OffsetPtr.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"

#include <cstdint>

namespace sarvel
{
struct Node
{
    int32_t m_ParentId = -1;
    int32_t m_AxesId = -1;
};

struct alignas(16) Limit
{
    float4 m_Min{1.0f, 1.0f, 1.0f, 1.0f};
    float4 m_Max{-1.0f, -1.0f, -1.0f, -1.0f};
};

/// Decomposition kinds of a node's rotation into axis values.
enum AxesType : uint32_t
{
    kSwingAfterTwist = 1,
    kTwistAfterSwing = 2,
    kEulerAxes = 3,
};

struct alignas(16) Axes
{
    float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    Limit m_Limit;
    float m_Length = 1.0f;
    uint32_t m_Type = kEulerAxes;
};

struct Skeleton
{
    uint32_t m_Count = 0;
    OffsetPtr<Node> m_Node;
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount = 0;
    OffsetPtr<Axes> m_AxesArray;
};

struct alignas(16) SkeletonPose
{
    uint32_t m_Count = 0;
    OffsetPtr<xform> m_X;
};

struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

/// count identity transforms, or null for 0.
xform* CreateXformArray(memory::Allocator& allocator, uint32_t count, size_t alignment);
/// count new axes records, or null for 0.
Axes* CreateAxesArray(memory::Allocator& allocator, uint32_t count, size_t alignment);

Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator);
void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator);
SkeletonPose* CreateSkeletonPose(const Skeleton* skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);

void SkeletonPoseCopy(const SkeletonPose* source, SkeletonPose* destination);
void SkeletonPoseCopyByIndex(const SkeletonPose* source, SkeletonPose* destination, uint32_t count,
                             const int32_t* index);
int32_t SkeletonFindNode(const Skeleton* skeleton, uint32_t id);
void SkeletonBuildIndexArray(int32_t* out, const Skeleton* source, const Skeleton* destination);
void SkeletonBuildReverseIndexArray(int32_t* out, const int32_t* index, const Skeleton* source,
                                    const Skeleton* destination);
void SkeletonPoseCopyByID(const Skeleton* sourceSkeleton, const SkeletonPose* source,
                          const Skeleton* destinationSkeleton, SkeletonPose* destination);

void SkeletonPoseComputeGlobal(const Skeleton* skeleton, const SkeletonPose* local, SkeletonPose* global);
/// Also correct in place (global and local the same pose).
void SkeletonPoseComputeLocal(const Skeleton* skeleton, const SkeletonPose* global, SkeletonPose* local);
void SkeletonPoseComputeGlobalChain(const Skeleton* skeleton, const SkeletonPose* local, SkeletonPose* global,
                                    int32_t index, int32_t stopIndex);
void SkeletonPoseComputeGlobalQChain(const Skeleton* skeleton, const SkeletonPose* local, SkeletonPose* global,
                                     int32_t index, int32_t stopIndex);
void SkeletonPoseComputeLocalChain(const Skeleton* skeleton, const SkeletonPose* global, SkeletonPose* local,
                                   int32_t index, int32_t stopIndex);
void SkeletonPoseComputeLocalQChain(const Skeleton* skeleton, const SkeletonPose* global, SkeletonPose* local,
                                    int32_t index, int32_t stopIndex);

// Node axes: rotations to and from three axis values.

/// One row of the built-in axes tables.
struct AxesDescription
{
    float m_PreQ[4];
    float m_MainAxis[4];
    float m_Min[4];
    float m_Max[4];
    float m_Sgn[4];
    uint32_t m_Type;
    int32_t m_Selector;
};

float4 LimitUnproject(float4 values, float4 min, float4 max);
float4 LimitProject(float4 angles, float4 min, float4 max);
float4 HalfTan(float4 h);
/// Rotation of the axes frame from axis values (x, y, z), and back.
float4 AxesToQuaternion(const Axes& axes, float4 values);
float4 QuaternionToAxes(const Axes& axes, float4 q);

void SkeletonNodeToAxes(float4& out, const Skeleton* skeleton, const SkeletonPose* pose, int32_t node);
void SkeletonNodeFromAxes(const Skeleton* skeleton, SkeletonPose* pose, float4 values, int32_t node);
/// Leaves the rotation unchanged when either bone axis is zero.
void SkeletonAlignBoneAxis(const Skeleton* skeleton, float4 reference, float4& rotation, int32_t node);
/// Fills the node's axes record. False, with the identity frame, when the
/// bone direction is zero or parallel to the main axis; true otherwise
/// (and for a node without axes).
bool SkeletonSetupAxes(Skeleton* skeleton, const SkeletonPose* globalPose, const AxesDescription& description,
                       int32_t node, int32_t child, int32_t keepSide, float lengthFactor);
} // namespace sarvel

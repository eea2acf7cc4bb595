/*
 * Keeps a blend tree's constant data apart from what one evaluation needs. The constants link to
 * each other through OffsetPtr, and each array has its length in a separate count field. An
 * evaluation takes the tree and its input as const and passes the output and workspace by mutable
 * reference, so the caller supplies the result arrays and the scratch buffers. The structs keep no
 * reference to their allocator, so the caller must still have it when destroying them.
 */
#pragma once
// Blend trees: inner nodes blend their children by one or two float
// parameters (1D thresholds, simple directional, freeform directional,
// freeform cartesian), leaves name clips. Evaluating a tree gives weighted
// leaves and a blended duration.

#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/values/ValueArray.h"
#include "Runtime/core/math/Vector2f.h"

#include <cstdint>

namespace sarvel
{
// The underlying type is fixed because a node stores its type as a plain uint32_t. Renumbering
// these values changes how existing node data is read.
enum BlendTreeType : uint32_t
{
    kBlend1d = 0,
    kBlendSimpleDirectional2d = 1,
    kBlendFreeformDirectional2d = 2,
    kBlendFreeformCartesian2d = 3,
};

struct Blend1dDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;
};

struct MotionNeighborList
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_NeighborArray;
};

// Each array has its own count instead of sharing m_ChildCount, so a loop must take its bound from
// the count declared just before the array it reads.
struct Blend2dDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

struct BlendTreeNodeConstant
{
    uint32_t m_BlendType = kBlend1d;
    // The default has all bits set because zero is an ordinary value here and could not mark an
    // unset field.
    uint32_t m_BlendEventID = 0xFFFFFFFFu;
    uint32_t m_BlendEventYID = 0xFFFFFFFFu;
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    uint32_t m_ClipID = 0xFFFFFFFFu;
    // Left at its default, this index gives null from ClipTable::Get, which rejects any k >=
    // m_Count; no uint32_t count exceeds 0xFFFFFFFF.
    uint32_t m_ClipIndex = 0xFFFFFFFFu;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
};

struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    // Nodes are reached in two steps, first the pointer entry and then the node, so they need not
    // lie next to each other in memory.
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
};

// Both pointers lead to const data and start null, so they must be set before the input is of use.
struct BlendTreeInput
{
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    const ValueArray* m_Values = nullptr;
};

struct BlendTreeLeafOutput
{
    float m_Weight = 0.0f;
    uint32_t m_ID = 0;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

struct BlendTreeOutput
{
    BlendTreeLeafOutput* m_OutputBlendArray = nullptr;
    uint32_t m_MaxBlendedClip = 0;
    float m_Duration = 0.0f;
};

// Holds raw pointers with no destructor, so copying the struct shares the buffers instead of
// duplicating them. Free them once, through one copy.
struct BlendTreeWorkspace
{
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    Vector2f* m_ChildInputVectors = nullptr;
    uint32_t m_Count = 0;
};

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const ClipTable& clips, uint32_t leafIndexOffset);
uint32_t EvaluateBlendTreeNodes(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                                BlendTreeWorkspace& workspace, const ClipTable& clips, uint32_t leafIndexOffset);
void ComputeBlendTreeNodeWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights,
                                 float x, float y);
// Takes only x, while the 2D variants take both x and y.
void ComputeWeights1d(const Blend1dDataConstant& data, float* weights, float x);
float Blend1dChildWeight(const float* thresholds, uint32_t count, uint32_t child, float x);
void ComputeWeightsSimpleDirectional2d(const Blend2dDataConstant& data, float* weights, float x, float y);
void ComputeWeightsFreeformDirectional2d(const Blend2dDataConstant& data, float* weights, Vector2f* inputVectors,
                                         float x, float y);
void ComputeWeightsFreeformCartesian2d(const Blend2dDataConstant& data, float* weights, Vector2f* inputVectors,
                                       float x, float y);
float FreeformDirectionalBandWeight(const Blend2dDataConstant& data, const Vector2f* inputVectors, uint32_t i,
                                    uint32_t j, float x, float y);

uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& tree);
void GetBlendTreeLeafClipIDs(const BlendTreeConstant& tree, uint32_t* out);
uint32_t GetMaxBlendedClipCount(const BlendTreeConstant& tree);
uint32_t GetNodeMaxBlendedClipCount(const BlendTreeConstant& tree, uint32_t node);

BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator, size_t alignment);
MotionNeighborList* CreateMotionNeighborListArray(memory::Allocator& allocator, uint32_t count, size_t alignment);
BlendTreeConstant* CreateSingleClipBlendTreeConstant(uint32_t clipID, memory::Allocator& allocator);
/// Frees the nodes with their data, then the tree.
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator);
BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);
} // namespace sarvel

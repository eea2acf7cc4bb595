/*
 * Turns parameter values into a list of weighted clips. An evaluation clears the output, gives the
 * root node weight 1 and walks the nodes in array order, handing each node's weight down to its
 * children through the function for its blend type. A parent must therefore come before its
 * children in the array. Leaves with weight become output entries and add to the blended duration.
 * The workspace needs room for at least as many nodes as the tree has, and everything is freed
 * with the allocator that made it.
 */
#include "Runtime/animation/sarvel/blendtree/BlendTree.h"

#include <cmath>
#include <cstring>

namespace sarvel
{
namespace
{
const float kPi = 3.14159265f;

float Length(const Vector2f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// An exact test: only a child at precisely (0, 0) is treated as having no direction.
bool AtOrigin(const Vector2f& v) { return v.x == 0.0f && v.y == 0.0f; }

void Normalize(float* weights, uint32_t count)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        sum += weights[i];
    // If no child has weight they share equally, 0.25 each for four, so the node's weight is not
    // lost and nothing divides by 0.
    if (sum > 0.0f)
    {
        const float inverse = 1.0f / sum;
        for (uint32_t i = 0; i < count; ++i)
            weights[i] *= inverse;
    }
    else
        for (uint32_t i = 0; i < count; ++i)
            weights[i] = 1.0f / static_cast<float>(count);
}

// A float parameter by ID; a parameter missing from the constant reads 0.
float ParameterValue(const BlendTreeInput& input, uint32_t id)
{
    const int32_t index = FindValueIndex(input.m_ValuesConstant, id);
    if (index < 0 || input.m_Values == nullptr)
        return 0.0f;
    // The position in the constant is not the position in the values; m_Index gives the slot in
    // the float array, and a slot out of range reads 0.
    const uint32_t slot = input.m_ValuesConstant->m_ValueArray[index].m_Index;
    return slot < input.m_Values->m_FloatCount ? input.m_Values->m_FloatValues[slot] : 0.0f;
}
} // namespace

// A tent that is 1 at the child's own threshold and falls to 0 at its neighbours. Thresholds must
// ascend. For 0, 1, 3 and x = 2, child 0 gets 0 because its neighbour 1 is already passed, child 1
// gets (2 - 3) / (1 - 3) = 0.5 and child 2 gets (2 - 1) / (3 - 1) = 0.5.
float Blend1dChildWeight(const float* thresholds, uint32_t count, uint32_t child, float x)
{
    const float own = thresholds[child];
    float other;
    if (own <= x)
    {
        // The last child has no neighbour above it and holds full weight from its threshold on.
        if (child + 1 == count)
            return 1.0f;
        other = thresholds[child + 1];
        if (other < x)
            return 0.0f;
    }
    else
    {
        // Likewise the first child below its threshold.
        if (child == 0)
            return 1.0f;
        other = thresholds[child - 1];
        if (other > x)
            return 0.0f;
    }
    // Equal thresholds leave no tent on that side; the neighbour on the
    // other side carries the weight, so the sum stays 1.
    const float denominator = own - other;
    return denominator == 0.0f ? 0.0f : (x - other) / denominator;
}

void ComputeWeights1d(const Blend1dDataConstant& data, float* weights, float x)
{
    const uint32_t n = data.m_ChildCount;
    if (n == 0)
        return;
    const float* t = data.m_ChildThresholdArray.Get();
    // Input outside the range is held at the nearest end: thresholds 1 and 2 with x = 5 read as x
    // = 2, and the last child takes everything.
    if (t[0] > x)
        x = t[0];
    if (t[n - 1] < x)
        x = t[n - 1];
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = Blend1dChildWeight(t, n, i, x);
}

// Finds the child nearest in direction on each side of the input and splits the weight between
// those two and the centre.
void ComputeWeightsSimpleDirectional2d(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildCount;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    if (weights == nullptr || p == nullptr || n == 0)
        return;
    // Cleared first, because the code below writes only the chosen children and may return early.
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    // An input at the origin has no direction, so a child there takes all the weight, or failing
    // that all children share equally.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (AtOrigin(p[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / static_cast<float>(n);
        return;
    }
    int32_t a = -1, b = -1, centre = -1;
    float bestA = -100000.0f, bestB = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (AtOrigin(p[i]))
        {
            // A second child at the origin ends the evaluation with all weights still 0.
            if (centre != -1)
                return;
            centre = static_cast<int32_t>(i);
            continue;
        }
        const float inverse = 1.0f / Length(p[i]);
        const float dx = p[i].x * inverse, dy = p[i].y * inverse;
        // The input's length is a common factor for every child, so the largest dot product marks
        // the smallest angle.
        const float dot = dx * x + dy * y;
        const float cross = dx * y - dy * x;
        // The sign tells on which side of the child the input lies. An input exactly in line with
        // a child has cross 0 and goes to the b side.
        if (cross > 0.0f)
        {
            if (dot > bestA)
            {
                bestA = dot;
                a = static_cast<int32_t>(i);
            }
        }
        else if (dot > bestB)
        {
            bestB = dot;
            b = static_cast<int32_t>(i);
        }
    }
    // Stays 1 when one side has no child, so everything then goes to the centre step at the end.
    float centreWeight = 1.0f;
    if (a != -1 && b != -1)
    {
        const Vector2f& A = p[a];
        const Vector2f& B = p[b];
        // Solves input = wa * A + wb * B. With A (1, 0), B (0, 1) and input (0.25, 0.5), det is 1,
        // wa 0.25, wb 0.5, and 0.25 is left for the centre.
        const float det = A.x * B.y - A.y * B.x;
        float wa = (x * B.y - y * B.x) / det;
        float wb = (A.x * y - A.y * x) / det;
        centreWeight = 1.0f - wa - wb;
        // Beyond the line through A and B only their ratio counts: input (1, 1) in the same
        // example gives 1 and 1, scaled to 0.5 each.
        if (centreWeight < 0.0f)
        {
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
            centreWeight = 0.0f;
        }
        else if (centreWeight > 1.0f)
        {
            wa = wb = 0.0f;
            centreWeight = 1.0f;
        }
        weights[a] = wa;
        weights[b] = wb;
    }
    // With no centre child its share is spread over all children, the chosen pair included. In the
    // example above with two children, 0.25 and 0.5 become 0.375 and 0.625.
    if (centre != -1)
        weights[centre] = centreWeight;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += centreWeight / static_cast<float>(n);
}

namespace
{
// The pair arrays of a 2D node, read out of their self-relative pointers
// once per evaluation rather than once per pair.
struct PairArrays
{
    const Vector2f* positions;
    const Vector2f* vectors;
    const float* averages;
    uint32_t n;

    explicit PairArrays(const Blend2dDataConstant& data)
        : positions(data.m_ChildPositionArray.Get()), vectors(data.m_ChildPairVectorArray.Get()),
          averages(data.m_ChildPairAvgMagInvArray.Get()), n(data.m_ChildCount)
    {
    }
};

// How far the input is from child i on the way to child j: 1 at i, 0 at j, beyond that range
// outside them. Vectors here hold an angle in x and a length difference in y, so inputVectors must
// be filled for both children first.
inline float DirectionalBand(const PairArrays& arrays, const Vector2f* inputVectors, uint32_t i, uint32_t j,
                             bool inputAtOrigin)
{
    // The pair tables hold n by n entries, with i running fastest.
    const uint32_t k = i + j * arrays.n;
    Vector2f w = arrays.vectors[k];
    float angleI = inputVectors[i].x;
    // A child at the origin has no angle of its own, so the angle measured at the other child
    // stands in for it.
    if (AtOrigin(arrays.positions[i]))
        w.x = inputVectors[j].x;
    else if (AtOrigin(arrays.positions[j]))
        w.x = inputVectors[i].x;
    else if (w.x == 0.0f || inputAtOrigin)
        angleI = w.x;
    const float radial = arrays.averages[k] * inputVectors[i].y;
    // The input's offset projected onto the pair vector. With w (1, 0) and an angle of 0.25 the
    // result is 0.75.
    return 1.0f - (w.x * angleI + w.y * radial) / (w.x * w.x + w.y * w.y);
}
} // namespace

// One pair on its own. It reads the pointers afresh on every call, which the full evaluation
// avoids by building PairArrays once.
float FreeformDirectionalBandWeight(const Blend2dDataConstant& data, const Vector2f* inputVectors, uint32_t i,
                                    uint32_t j, float x, float y)
{
    return DirectionalBand(PairArrays(data), inputVectors, i, j, x == 0.0f && y == 0.0f);
}

// Each child's weight is the smallest band against its listed neighbours, and the weights are then
// scaled to sum to 1. inputVectors is scratch and needs one entry per child.
void ComputeWeightsFreeformDirectional2d(const Blend2dDataConstant& data, float* weights, Vector2f* inputVectors,
                                         float x, float y)
{
    const uint32_t n = data.m_ChildCount;
    if (n == 0)
        return;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    const float inputLength = std::sqrt(x * x + y * y);
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        // Stays 0 when the input or the child is at the origin, where no angle exists.
        float angle = 0.0f;
        if (!inputAtOrigin && !AtOrigin(p[i]))
        {
            // The angle whose cosine is the normalised dot product, signed by
            // the cross product. atan2 gives it without the cosine: acos
            // loses half the float's digits near an aligned child.
            const float cross = p[i].x * y - p[i].y * x;
            angle = std::atan2(std::fabs(cross), p[i].x * x + p[i].y * y);
            if (cross < 0.0f)
                angle = -angle;
        }
        inputVectors[i].x = angle;
        // Positive when the input lies farther out than the child: length 1.5 against 1 gives 0.5.
        inputVectors[i].y = inputLength - magnitudes[i];
    }
    const MotionNeighborList* lists = data.m_ChildNeighborListArray.Get();
    const PairArrays arrays(data);
    for (uint32_t i = 0; i < n; ++i)
    {
        // The starting value falls with the angle, from 1 in line with the child to 0.5 at a
        // quarter turn and about 0 opposite it. It also limits children whose neighbour list is
        // empty.
        float h = 1.0f - std::fabs(inputVectors[i].x) / kPi;
        const MotionNeighborList& list = lists[i];
        const uint32_t* neighbours = list.m_NeighborArray.Get();
        for (uint32_t k = 0; k < list.m_Count; ++k)
        {
            const float band = DirectionalBand(arrays, inputVectors, i, neighbours[k], inputAtOrigin);
            // The result is a minimum, so once it reaches 0 no further neighbour can raise it.
            if (band <= 0.0f)
            {
                h = 0.0f;
                break;
            }
            h = band < h ? band : h;
        }
        weights[i] = h;
    }
    Normalize(weights, n);
}

// The same minimum over neighbours as the directional form, but measured with plain x and y
// offsets, so direction and distance from the origin play no special part.
void ComputeWeightsFreeformCartesian2d(const Blend2dDataConstant& data, float* weights, Vector2f* inputVectors,
                                       float x, float y)
{
    const uint32_t n = data.m_ChildCount;
    if (n == 0)
        return;
    const Vector2f* p = data.m_ChildPositionArray.Get();
    for (uint32_t i = 0; i < n; ++i)
    {
        inputVectors[i].x = x - p[i].x;
        inputVectors[i].y = y - p[i].y;
    }
    const MotionNeighborList* lists = data.m_ChildNeighborListArray.Get();
    const Vector2f* pairVectors = data.m_ChildPairVectorArray.Get();
    const float* pairFactors = data.m_ChildPairAvgMagInvArray.Get();
    for (uint32_t i = 0; i < n; ++i)
    {
        float h = 1.0f;
        const MotionNeighborList& list = lists[i];
        for (uint32_t k = 0; k < list.m_Count; ++k)
        {
            const uint32_t j = list.m_NeighborArray[k];
            // A child is not compared with itself.
            if (j == i)
                continue;
            const Vector2f& w = pairVectors[i + j * n];
            // The factor scales the projection onto the pair vector: w (2, 0), factor 0.25 and an
            // offset of (0.5, 0) give 1 - 0.25 * 1 = 0.75.
            const float band = 1.0f - pairFactors[i + j * n] * (inputVectors[i].x * w.x + inputVectors[i].y * w.y);
            if (band < 0.0f)
            {
                h = 0.0f;
                break;
            }
            h = band < h ? band : h;
        }
        weights[i] = h;
    }
    Normalize(weights, n);
}

// Writes one weight per child of the node into weights. The two freeform kinds also overwrite the
// workspace's input vectors.
void ComputeBlendTreeNodeWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights,
                                 float x, float y)
{
    switch (node.m_BlendType)
    {
    case kBlend1d: ComputeWeights1d(*node.m_Blend1dData, weights, x); break;
    case kBlendSimpleDirectional2d: ComputeWeightsSimpleDirectional2d(*node.m_Blend2dData, weights, x, y); break;
    case kBlendFreeformDirectional2d:
        ComputeWeightsFreeformDirectional2d(*node.m_Blend2dData, weights, workspace.m_ChildInputVectors, x, y);
        break;
    case kBlendFreeformCartesian2d:
        ComputeWeightsFreeformCartesian2d(*node.m_Blend2dData, weights, workspace.m_ChildInputVectors, x, y);
        break;
    default:
        // No kind of weights: the children get none, never stale scratch.
        for (uint32_t i = 0; i < node.m_ChildCount; ++i)
            weights[i] = 0.0f;
        break;
    }
}

uint32_t EvaluateBlendTreeNodes(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                                BlendTreeWorkspace& workspace, const ClipTable& clips, uint32_t leafIndexOffset)
{
    float* nodeWeights = workspace.m_NodeWeights;
    float* childWeights = workspace.m_ChildWeights;
    // A node no parent reaches (damaged input) weighs nothing, never what
    // an earlier evaluation left in the scratch.
    for (uint32_t n = 0; n < workspace.m_Count; ++n)
        nodeWeights[n] = 0.0f;
    // The root's weight is the source of all others, so the workspace must hold at least one node.
    nodeWeights[0] = 1.0f;
    uint32_t leaf = 0, written = 0;
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        if (node.m_ClipID != 0xFFFFFFFFu)
        {
            const float weight = nodeWeights[n];
            // Leaves beyond the output's capacity are dropped, and their duration is not counted
            // either.
            if (weight > 0.0f && written < output.m_MaxBlendedClip)
            {
                // The clip table is indexed by the leaf's place among all leaves, not by clip ID.
                // A clip that is not there counts as length 0 but is still written.
                const ClipMuscleConstant* clip = clips.Get(leafIndexOffset + leaf);
                const float length = clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
                const float duration = length * node.m_Duration;
                BlendTreeLeafOutput& out = output.m_OutputBlendArray[written++];
                out.m_Weight = weight;
                out.m_ID = node.m_ClipID;
                // A negative node duration plays backwards: a length of 2 with -0.5 gives -1, so
                // the entry is marked reversed and counts as 1.
                out.m_Reverse = duration < 0.0f;
                out.m_Mirror = node.m_Mirror;
                out.m_CycleOffset = node.m_CycleOffset;
                // Builds a weighted average: clips of 1 and 3 at weights 0.25 and 0.75 give 2.5.
                output.m_Duration += std::fabs(duration) * weight;
            }
            // Counted for leaves without weight too; otherwise later leaves would look up the
            // wrong clip.
            ++leaf;
            continue;
        }
        if (node.m_ChildCount == 0)
            continue;
        const float x = ParameterValue(input, node.m_BlendEventID);
        const float y = node.m_BlendType == kBlend1d ? 0.0f : ParameterValue(input, node.m_BlendEventYID);
        ComputeBlendTreeNodeWeights(node, workspace, childWeights, x, y);
        // Must run before the next node reuses childWeights. The weight is assigned, not added, so
        // a node listed under two parents keeps the one visited last.
        for (uint32_t m = 0; m < node.m_ChildCount; ++m)
            nodeWeights[node.m_ChildIndices[m]] = childWeights[m] * nodeWeights[n];
    }
    return written;
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const ClipTable& clips, uint32_t leafIndexOffset)
{
    // Marks every entry as unused, so entries past the written ones can be told by their ID. Their
    // other fields keep old contents.
    for (uint32_t i = 0; i < output.m_MaxBlendedClip; ++i)
        output.m_OutputBlendArray[i].m_ID = 0xFFFFFFFFu;
    output.m_Duration = 0.0f;
    uint32_t written = 0;
    if (tree.m_NodeCount > 0)
        written = EvaluateBlendTreeNodes(tree, input, output, workspace, clips, leafIndexOffset);
    // With no clip written the duration is 1 and not 0.
    if (written == 0)
        output.m_Duration = 1.0f;
}

uint32_t GetBlendTreeLeafCount(const BlendTreeConstant& tree)
{
    uint32_t count = 0;
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
        if (tree.m_NodeArray[n]->m_ClipID != 0xFFFFFFFFu)
            ++count;
    return count;
}

// out needs room for GetBlendTreeLeafCount entries. The order matches the leaf index used during
// evaluation, and a clip used by two leaves appears twice.
void GetBlendTreeLeafClipIDs(const BlendTreeConstant& tree, uint32_t* out)
{
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
        if (tree.m_NodeArray[n]->m_ClipID != 0xFFFFFFFFu)
            *out++ = tree.m_NodeArray[n]->m_ClipID;
}

// An upper bound on the clips one evaluation can write, found by recursion over the children,
// which must not form a cycle.
uint32_t GetNodeMaxBlendedClipCount(const BlendTreeConstant& tree, uint32_t nodeIndex)
{
    const BlendTreeNodeConstant& node = *tree.m_NodeArray[nodeIndex];
    uint32_t result = node.m_ClipID != 0xFFFFFFFFu ? 1 : 0;
    uint32_t previous = 0;
    for (uint32_t m = 0; m < node.m_ChildCount; ++m)
    {
        const uint32_t count = GetNodeMaxBlendedClipCount(tree, node.m_ChildIndices[m]);
        // In a 2D node all children may have weight at once, so their counts add up.
        if (node.m_BlendType != kBlend1d)
            result += count;
        else
        {
            // A 1D node blends at most two adjacent children, so the largest adjacent sum is
            // enough: counts 1, 3, 2 give 1, then 4, then 5, where a plain sum would give 6.
            result = count + previous > result ? count + previous : result;
            previous = count;
        }
    }
    return result;
}

uint32_t GetMaxBlendedClipCount(const BlendTreeConstant& tree)
{
    return tree.m_NodeCount == 0 ? 0 : GetNodeMaxBlendedClipCount(tree, 0);
}

BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator, size_t alignment)
{
    return memory::New<BlendTreeNodeConstant>(allocator, alignment);
}

MotionNeighborList* CreateMotionNeighborListArray(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    return memory::NewArray<MotionNeighborList>(allocator, count, alignment);
}

// A tree whose root is its only leaf, so the clip gets weight 1 whatever the parameters are.
BlendTreeConstant* CreateSingleClipBlendTreeConstant(uint32_t clipID, memory::Allocator& allocator)
{
    BlendTreeConstant* tree = memory::New<BlendTreeConstant>(allocator, 4);
    OffsetPtr<BlendTreeNodeConstant>* nodes = memory::NewArray<OffsetPtr<BlendTreeNodeConstant>>(allocator, 1, 4);
    BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, 4);
    node->m_ClipID = clipID;
    // A factor on the clip's length: 1 plays it forwards at its own duration.
    node->m_Duration = 1.0f;
    nodes[0] = node;
    tree->m_NodeCount = 1;
    tree->m_NodeArray = nodes;
    return tree;
}

// Frees from the inside out, because each array can only be reached through the block that points
// to it. Null trees and null nodes are accepted.
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator)
{
    if (tree == nullptr)
        return;
    for (uint32_t n = 0; n < tree->m_NodeCount; ++n)
    {
        BlendTreeNodeConstant* node = tree->m_NodeArray[n].Get();
        if (node == nullptr)
            continue;
        if (Blend1dDataConstant* data = node->m_Blend1dData.Get())
        {
            memory::FreeIfNotNull(data->m_ChildThresholdArray.Get(), allocator);
            allocator.Deallocate(data);
        }
        if (Blend2dDataConstant* data = node->m_Blend2dData.Get())
        {
            // Each neighbour list owns its own array, which has to go before the array of lists.
            for (uint32_t i = 0; i < data->m_ChildNeighborListCount; ++i)
                memory::FreeIfNotNull(data->m_ChildNeighborListArray[i].m_NeighborArray.Get(), allocator);
            memory::FreeIfNotNull(data->m_ChildNeighborListArray.Get(), allocator);
            memory::FreeIfNotNull(data->m_ChildPairAvgMagInvArray.Get(), allocator);
            memory::FreeIfNotNull(data->m_ChildPairVectorArray.Get(), allocator);
            memory::FreeIfNotNull(data->m_ChildMagnitudeArray.Get(), allocator);
            memory::FreeIfNotNull(data->m_ChildPositionArray.Get(), allocator);
            allocator.Deallocate(data);
        }
        memory::FreeIfNotNull(node->m_ChildIndices.Get(), allocator);
        allocator.Deallocate(node);
    }
    memory::FreeIfNotNull(tree->m_NodeArray.Get(), allocator);
    allocator.Deallocate(tree);
}

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    return memory::New<BlendTreeInput>(allocator, 4);
}

// capacity limits how many clips an evaluation can report; GetMaxBlendedClipCount gives a
// sufficient value for a tree.
BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator)
{
    BlendTreeOutput* output = memory::New<BlendTreeOutput>(allocator, 4);
    output->m_MaxBlendedClip = capacity;
    output->m_OutputBlendArray = memory::NewArray<BlendTreeLeafOutput>(allocator, capacity, 4);
    return output;
}

// The child arrays are sized by the node count too, which is enough for any node whose children
// are distinct nodes of the tree.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = memory::New<BlendTreeWorkspace>(allocator, 4);
    workspace->m_Count = nodeCount;
    if (nodeCount != 0)
    {
        // Both weight arrays start uninitialised; an evaluation fills them before reading.
        workspace->m_NodeWeights = static_cast<float*>(allocator.Allocate(sizeof(float) * nodeCount, 4));
        workspace->m_ChildWeights = static_cast<float*>(allocator.Allocate(sizeof(float) * nodeCount, 4));
        workspace->m_ChildInputVectors =
            static_cast<Vector2f*>(allocator.Allocate(sizeof(Vector2f) * nodeCount, 4));
        std::memset(static_cast<void*>(workspace->m_ChildInputVectors), 0, sizeof(Vector2f) * nodeCount);
    }
    return workspace;
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    memory::FreeIfNotNull(input, allocator);
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    memory::FreeIfNotNull(output->m_OutputBlendArray, allocator);
    allocator.Deallocate(output);
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The arrays go first, as their pointers are stored in the workspace itself.
    memory::FreeIfNotNull(workspace->m_ChildInputVectors, allocator);
    memory::FreeIfNotNull(workspace->m_ChildWeights, allocator);
    memory::FreeIfNotNull(workspace->m_NodeWeights, allocator);
    allocator.Deallocate(workspace);
}
} // namespace sarvel

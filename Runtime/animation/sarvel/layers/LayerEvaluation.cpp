/*
 * Evaluates a controller's layers for one step and merges them into the avatar's output values,
 * root motion and human poses. For each layer, the clips of the current and next state are sampled
 * into numbered slots, the slots are blended by weight into one set of layer buffers, and that
 * result is applied to the output. The layer buffers and masks are shared by all layers, so a
 * layer must be applied before the next is evaluated. Masks record what was really written, and
 * defaults fill the rest at the end.
 */
#include "Runtime/animation/sarvel/layers/LayerEvaluation.h"

#include "Runtime/animation/sarvel/avatar/MotionBlending.h"
#include "Runtime/animation/sarvel/clip/ClipMotion.h"
#include "Runtime/animation/sarvel/clip/MuscleClip.h"
#include "Runtime/animation/sarvel/human/HumanPoseAlgebra.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/animation/sarvel/values/ValueArray.h"

#include <cmath>
#include <cstring>

namespace sarvel
{
namespace
{
// A single clip this close to full weight is copied instead of blended: 0.9999995 counts as 1,
// 0.99999 does not.
constexpr float kUnitWeightTolerance = 1e-6f;
// Bit positions in a layer's HumanPoseMask, tested or cleared in ApplyLayerHumanPose.
constexpr uint32_t kBodyRootBit = 0, kLayerLeftHandBit = 57, kLayerRightHandBit = 58;

bool IsUnitWeight(float w) { return std::fabs(w - 1.0f) < kUnitWeightTolerance; }

bool HasRootMotionNode(const AvatarConstant* avatar) { return avatar != nullptr && avatar->m_RootMotionBoneIndex != -1; }

// Whether curves first .. first + width - 1 were sampled.
bool CurvesSampled(const SetClipEntry& entry, int32_t first, int32_t width)
{
    // All or nothing: a position starting at curve 4 needs 7 evaluated curves, and with 6 the
    // whole value counts as not sampled. A first index of -1 stands for no curve.
    return first >= 0 && static_cast<uint32_t>(first + width) <= entry.m_EvaluatedCurveCount;
}

const LayerConstant& Layer(const ControllerConstant& controller, uint32_t i) { return *controller.m_LayerArray[i]; }

StateMachineMemory* LayerMachineMemory(const ControllerMemory& memory, const LayerConstant& layer)
{
    return memory.m_StateMachineMemory[layer.m_StateMachineIndex].Get();
}

// The rotation's size as the three doubled half-angle tangents' length.
float RotationSpeed(float4 r, float dt)
{
    // Dividing by w makes a quaternion and its negative give the same speed. A w of exactly 0, a
    // half turn, is nudged so that the division stays finite. A 90 degree turn about y gives 2 *
    // atan(1), about 1.57, and over 0.5 seconds a speed of about 3.14.
    float w = r.w();
    if (w == 0.0f)
        w = 1e-6f;
    const float x = 2.0f * std::atan(r.x() / w), y = 2.0f * std::atan(r.y() / w), z = 2.0f * std::atan(r.z() / w);
    const float length = std::sqrt(x * x + y * y + z * z);
    return length == 0.0f ? 0.0f : length / dt;
}

// Raises the workspace's foot speeds to the highest seen in any slot so far. The four components
// are left linear, left angular, right linear, right angular. The caller must not pass a dt of 0,
// and EvaluateControllerLayers zeroes the speeds before the first layer.
void AccumulateFootSpeeds(AvatarWorkspace* workspace, const MotionOutput& motion, const HumanPose& pose, float dt)
{
    float speeds[4];
    for (int foot = 0; foot < 2; ++foot)
    {
        const xform& previous = foot == 0 ? motion.m_PrevLeftFootX : motion.m_PrevRightFootX;
        const xform& goal = pose.m_GoalArray[foot].m_X;
        const xform& dx = motion.m_DX;
        // The goal is carried along by the step's root motion and then expressed in the previous
        // foot's frame. A foot whose motion in the clip cancels the root motion therefore has a
        // speed near zero.
        const float4 moved = dx.t + qrotate(dx.q, dx.s * goal.t);
        const float4 d = rcp(previous.s) * qrotate(qconj(previous.q), moved - previous.t);
        const float length = std::sqrt(dot3(d, d).x());
        speeds[foot * 2] = length == 0.0f ? 0.0f : length / dt;
        const float4 r = normalize4(qmul(qconj(previous.q), qmul(dx.q, goal.q)));
        speeds[foot * 2 + 1] = RotationSpeed(r, dt);
    }
    for (int i = 0; i < 4; ++i)
        workspace->m_FeetSpeed.Set(i, std::fmax(workspace->m_FeetSpeed[i], speeds[i]));
}

// Shifts the root motion so that the point between the feet remembered from the last evaluation
// stays in place, then stores the new point and moves the avatar. It needs the finished motion,
// goals and foot speeds of all layers.
void UpdateFeetPivot(const Human* human, const AvatarInput* input, AvatarOutput* output, AvatarMemory* memory,
                     AvatarWorkspace* workspace)
{
    MotionOutput& motion = *output->m_MotionOutput;
    // On the first evaluation no pivot has been remembered, so there is nothing to correct
    // towards.
    if (!memory->m_FirstEval)
    {
        // The old weight has to be used here, since the remembered pivot was built with it; the
        // new weight is computed only afterwards. Height is dropped, so the correction slides the
        // body but does not lift it, and a feet pivot setting of 0 turns it off.
        const float4 left = motion.m_PrevLeftFootX.t, right = motion.m_PrevRightFootX.t;
        float4 v = memory->m_Pivot - (left + (right - left) * memory->m_PivotWeight);
        v.Set(1, 0.0f);
        v = v * input->m_FeetPivotActive;
        motion.m_DX.t = motion.m_DX.t + qrotate(motion.m_DX.q, motion.m_DX.s * v);
    }
    const float left = workspace->m_FeetSpeed.x(), right = workspace->m_FeetSpeed.z();
    // Weight 0 puts the pivot on the left foot, 1 on the right, so it leans to the slower foot:
    // speeds 0 and 1 give 0.25 / 1.5, about 0.17. The constants keep the divisor at 0.5 or more,
    // and two resting feet give 0.5.
    memory->m_PivotWeight = std::fmin(std::fmax((left + 0.25f) / (left + right + 0.5f), 0.0f), 1.0f);
    const float4 g0 = output->m_HumanPoseOutput->m_GoalArray[0].m_X.t;
    const float4 g1 = output->m_HumanPoseOutput->m_GoalArray[1].m_X.t;
    memory->m_Pivot = g0 + (g1 - g0) * memory->m_PivotWeight;
    // Only this copy is multiplied by the human's scale; the motion output keeps its unscaled
    // delta.
    xform delta = motion.m_DX;
    delta.t = delta.t * human->m_Scale;
    workspace->m_AvatarX = xformMul(memory->m_AvatarX, delta);
}

// Limits the caller's target index to 0 to 5 before it is handed to the muscle clip.
int32_t ClampTargetIndex(int32_t index) { return index <= 0 ? 0 : (index >= 5 ? 5 : index); }
} // namespace

// Writes every value of destination, from the clip where its curves were sampled and from the
// defaults elsewhere, and notes in clipMask which of the two it was. Later steps rely on that
// mask, because the values alone no longer show where they came from.
void ClipValuesToValueArray(const ValueArray* defaults, const SetClipEntry& entry, const float* v,
                            int32_t pptrStride, ValueArray* destination, ValueArrayMask* clipMask)
{
    for (uint32_t i = 0; i < destination->m_PositionCount; ++i)
    {
        const int32_t idx = entry.m_PositionIndices != nullptr ? entry.m_PositionIndices[i] : -1;
        const bool has = CurvesSampled(entry, idx, 3);
        destination->m_PositionValues[i] =
            has ? float4(v[idx], v[idx + 1], v[idx + 2], 0.0f) : defaults->m_PositionValues[i];
        clipMask->m_PositionValues[i] = has ? 1 : 0;
    }
    for (uint32_t i = 0; i < destination->m_QuaternionCount; ++i)
    {
        const int32_t idx = entry.m_RotationIndices != nullptr ? entry.m_RotationIndices[i] : -1;
        const bool has = CurvesSampled(entry, idx, 4);
        destination->m_QuaternionValues[i] =
            has ? float4(v[idx], v[idx + 1], v[idx + 2], v[idx + 3]) : defaults->m_QuaternionValues[i];
        clipMask->m_QuaternionValues[i] = has ? 1 : 0;
    }
    for (uint32_t i = 0; i < destination->m_ScaleCount; ++i)
    {
        const int32_t idx = entry.m_ScaleIndices != nullptr ? entry.m_ScaleIndices[i] : -1;
        const bool has = CurvesSampled(entry, idx, 3);
        destination->m_ScaleValues[i] =
            has ? float4(v[idx], v[idx + 1], v[idx + 2], 1.0f) : defaults->m_ScaleValues[i];
        clipMask->m_ScaleValues[i] = has ? 1 : 0;
    }
    for (uint32_t i = 0; i < destination->m_FloatCount; ++i)
    {
        const int32_t idx = entry.m_FloatIndices != nullptr ? entry.m_FloatIndices[i] : -1;
        const bool has = CurvesSampled(entry, idx, 1);
        destination->m_FloatValues[i] = has ? v[idx] : defaults->m_FloatValues[i];
        clipMask->m_FloatValues[i] = has ? 1 : 0;
    }
    const uint8_t* mapping = static_cast<const uint8_t*>(entry.m_PPtrCurveMapping);
    for (uint32_t i = 0; i < destination->m_IntCount; ++i)
    {
        const int32_t idx = entry.m_PPtrIndices != nullptr ? entry.m_PPtrIndices[i] : -1;
        bool has = CurvesSampled(entry, idx, 1);
        int32_t value = defaults->m_IntValues[i];
        if (has)
        {
            // The sampled value picks a mapping entry; one outside the
            // mapping selects nothing and the default stays.
            const float selector = v[idx];
            // The range is checked while the selector is still a float, since converting a NaN,
            // negative or too large float to an unsigned integer is undefined. The conversion
            // drops the fraction, so 2.7 picks entry 2.
            const bool inMapping = mapping != nullptr && std::isfinite(selector) && selector >= 0.0f &&
                                   selector < static_cast<float>(entry.m_PPtrCurveMappingCount);
            // Reads an integer from the start of the chosen entry: entry 2 with a stride of 12
            // begins at byte 24. Copying bytes avoids any demand on the mapping's alignment.
            if (inMapping)
                std::memcpy(&value, mapping + static_cast<size_t>(static_cast<uint32_t>(selector)) *
                                                  static_cast<size_t>(pptrStride),
                            sizeof(value));
            // An unusable selector also clears the mask, so the default is not taken for a value
            // the clip drives.
            has = inMapping;
        }
        destination->m_IntValues[i] = value;
        clipMask->m_IntValues[i] = has ? 1 : 0;
    }
}

// Collects the clip's first and last values, found through the same curve indices as the samples.
// Values outside clipMask are not written, so the subtraction and loop correction that use these
// arrays must run under that same mask. Integers have no start or stop.
void ClipStartStopValues(const ClipMuscleConstant& clip, const SetClipEntry& entry, const ValueArrayMask* clipMask,
                         ValueArray* startValues, ValueArray* stopValues)
{
    const ValueDelta* d = clip.m_ValueArrayDelta.Get();
    const uint32_t count = clip.m_ValueArrayDeltaCount;
    // The same whole-value test as CurvesSampled, but against the number of stored deltas.
    auto pair = [&](int32_t idx, int32_t width) { return idx >= 0 && static_cast<uint32_t>(idx + width) <= count; };
    for (uint32_t i = 0; i < startValues->m_PositionCount; ++i)
    {
        const int32_t idx = entry.m_PositionIndices != nullptr ? entry.m_PositionIndices[i] : -1;
        if (clipMask->m_PositionValues[i] == 0 || !pair(idx, 3))
            continue;
        startValues->m_PositionValues[i] = float4(d[idx].m_Start, d[idx + 1].m_Start, d[idx + 2].m_Start, 0.0f);
        stopValues->m_PositionValues[i] = float4(d[idx].m_Stop, d[idx + 1].m_Stop, d[idx + 2].m_Stop, 0.0f);
    }
    for (uint32_t i = 0; i < startValues->m_QuaternionCount; ++i)
    {
        const int32_t idx = entry.m_RotationIndices != nullptr ? entry.m_RotationIndices[i] : -1;
        if (clipMask->m_QuaternionValues[i] == 0 || !pair(idx, 4))
            continue;
        startValues->m_QuaternionValues[i] =
            float4(d[idx].m_Start, d[idx + 1].m_Start, d[idx + 2].m_Start, d[idx + 3].m_Start);
        stopValues->m_QuaternionValues[i] =
            float4(d[idx].m_Stop, d[idx + 1].m_Stop, d[idx + 2].m_Stop, d[idx + 3].m_Stop);
    }
    for (uint32_t i = 0; i < startValues->m_ScaleCount; ++i)
    {
        const int32_t idx = entry.m_ScaleIndices != nullptr ? entry.m_ScaleIndices[i] : -1;
        if (clipMask->m_ScaleValues[i] == 0 || !pair(idx, 3))
            continue;
        startValues->m_ScaleValues[i] = float4(d[idx].m_Start, d[idx + 1].m_Start, d[idx + 2].m_Start, 0.0f);
        stopValues->m_ScaleValues[i] = float4(d[idx].m_Stop, d[idx + 1].m_Stop, d[idx + 2].m_Stop, 0.0f);
    }
    for (uint32_t i = 0; i < startValues->m_FloatCount; ++i)
    {
        const int32_t idx = entry.m_FloatIndices != nullptr ? entry.m_FloatIndices[i] : -1;
        if (clipMask->m_FloatValues[i] == 0 || !pair(idx, 1))
            continue;
        startValues->m_FloatValues[i] = d[idx].m_Start;
        stopValues->m_FloatValues[i] = d[idx].m_Stop;
    }
}

// Loads the local transforms of the nodes from the root motion node, the chain's last, up to but
// not including node 0. A component without a value index comes from the avatar's bind pose. Node
// 0 is not touched; RebaseRootMotionChain controls it.
void RootMotionChainFromValues(const LayerEvaluationConstant& constant, const ValueArray* values,
                               SkeletonPose* localPose)
{
    const AvatarConstant& avatar = *constant.m_Avatar;
    const Skeleton& chain = *avatar.m_RootMotionSkeleton;
    const xform* bind = avatar.m_AvatarSkeletonPose->m_X.Get();
    xform* local = localPose->m_X.Get();
    const int32_t last = static_cast<int32_t>(chain.m_Count) - 1;
    // Ancestors first: walk up from the root motion node, then fill downwards.
    int32_t order[64];
    int32_t n = 0;
    // Following parents from node 3 through 2 and 1 collects 3, 2, 1 and stops before node 0; the
    // loop below reads that backwards. The array bounds the walk to 64 nodes.
    for (int32_t j = last; j > 0 && n < 64; j = chain.m_Node[j].m_ParentId)
        order[n++] = j;
    for (int32_t k = n - 1; k >= 0; --k)
    {
        const int32_t j = order[k];
        const int32_t a = avatar.m_RootMotionSkeletonIndexArray[j];
        const NodeValueIndices indices =
            a >= 0 && static_cast<uint32_t>(a) < constant.m_NodeCount ? constant.m_NodeIndices[a] : NodeValueIndices();
        const xform& fallback = bind[a];
        local[j].t = indices.position != -1 ? values->m_PositionValues[indices.position] : fallback.t;
        local[j].q = indices.rotation != -1 ? values->m_QuaternionValues[indices.rotation] : fallback.q;
        local[j].s = indices.scale != -1 ? values->m_ScaleValues[indices.scale] : fallback.s;
    }
}

// The way back from RootMotionChainFromValues over the same nodes. A component without a value
// index has no place in the array and is dropped.
void RootMotionChainToValues(const LayerEvaluationConstant& constant, const SkeletonPose* localPose,
                             ValueArray* values)
{
    const AvatarConstant& avatar = *constant.m_Avatar;
    const Skeleton& chain = *avatar.m_RootMotionSkeleton;
    const xform* local = localPose->m_X.Get();
    int32_t order[64];
    int32_t n = 0;
    for (int32_t j = static_cast<int32_t>(chain.m_Count) - 1; j > 0 && n < 64; j = chain.m_Node[j].m_ParentId)
        order[n++] = j;
    for (int32_t k = n - 1; k >= 0; --k)
    {
        const int32_t j = order[k];
        const int32_t a = avatar.m_RootMotionSkeletonIndexArray[j];
        if (a < 0 || static_cast<uint32_t>(a) >= constant.m_NodeCount)
            continue;
        const NodeValueIndices& indices = constant.m_NodeIndices[a];
        if (indices.position != -1)
            values->m_PositionValues[indices.position] = local[j].t;
        if (indices.rotation != -1)
            values->m_QuaternionValues[indices.rotation] = local[j].q;
        if (indices.scale != -1)
            values->m_ScaleValues[indices.scale] = local[j].s;
    }
}

// Takes motionX out of the root motion node, so that a movement given to the avatar is not also
// played by the node. With identity parents, a node at x = 5 and a motion of 3 along x leaves the
// node a local x of 2.
void RebaseRootMotionChain(const LayerEvaluationConstant& constant, const xform& motionX, ValueArray* values,
                           SkeletonPose* localPose, SkeletonPose* globalPose)
{
    const AvatarConstant& avatar = *constant.m_Avatar;
    const Skeleton* chain = avatar.m_RootMotionSkeleton.Get();
    const int32_t n = static_cast<int32_t>(chain->m_Count);
    if (n < 1)
        return;
    const int32_t e = n - 1;
    RootMotionChainFromValues(constant, values, localPose);
    // Fixes where the root motion node stands before node 0 moves. This global transform is the
    // one preserved below.
    SkeletonPoseComputeGlobal(chain, localPose, globalPose);
    localPose->m_X[0] = motionX;
    // Recomputes the ancestors only, now carrying the motion. The last node's global entry must
    // stay as it was, since its new local transform is solved from it.
    if (avatar.m_RootMotionBoneIndex > 0 && n >= 2)
        SkeletonPoseComputeGlobalChain(chain, localPose, globalPose, n - 2, 0);
    SkeletonPoseComputeLocalChain(chain, globalPose, localPose, e, e);
    // Node 0 returns to the identity, so the next call on the same pose starts from an unmoved
    // root.
    localPose->m_X[0] = xform();
    RootMotionChainToValues(constant, localPose, values);
}

// Start, stop and current values are each rebased by the motion at their own time, so the later
// loop correction compares values in the same space. Without both scratch poses or a root motion
// skeleton the values stay as sampled.
void RebaseClipRootMotion(const LayerEvaluationConstant& constant, MotionOutput* slotMotion, ValueArray* slotValues,
                          AvatarWorkspace* workspace)
{
    ControllerWorkspace& controller = *workspace->m_ControllerWorkspace;
    SkeletonPose* local = workspace->m_RootMotionSkeletonPoseWsA;
    SkeletonPose* global = workspace->m_RootMotionSkeletonPoseWsB;
    if (local == nullptr || global == nullptr || constant.m_Avatar->m_RootMotionSkeleton.IsNull())
        return;
    RebaseRootMotionChain(constant, slotMotion->m_MotionStartX, controller.m_StartValues, local, global);
    RebaseRootMotionChain(constant, slotMotion->m_MotionStopX, controller.m_StopValues, local, global);
    RebaseRootMotionChain(constant, slotMotion->m_MotionX, slotValues, local, global);
}

// Blends the slots into layerValues and returns true only when the result already stands in
// outputValues. That happens for a single clip at full weight that was sampled there directly, and
// it saves a copy.
bool BlendLayerClipValues(const ValueArray* defaults, const ValueArrayMask* layerMask, ValueArray* const* slotValues,
                          const float* weights, uint32_t count, ValueArray* layerValues, ValueArray* savedValues,
                          ValueArrayMask* savedMask, ValueArray* outputValues, bool additive)
{
    bool inOutput = false;
    if (count == 1 && IsUnitWeight(weights[0]))
    {
        if (outputValues != nullptr)
            inOutput = true;
        else
            ValueArrayCopyMasked(slotValues[0], layerValues, layerMask);
    }
    else if (count >= 1)
    {
        // Additive values are differences from a start value, so the defaults are not handed to
        // the blend for them.
        ValueArrayWeightedBlend(additive ? nullptr : defaults, layerValues, slotValues, weights, count, layerMask);
    }
    else
    {
        ValueArrayCopyMasked(defaults, layerValues, layerMask);
    }
    if (savedValues != nullptr)
    {
        // Keeps this step's blend and its mask, taken from whichever array holds the result, as
        // the source to fade from if the transition is interrupted.
        ValueArrayCopyMasked(inOutput ? outputValues : layerValues, savedValues, layerMask);
        CopyValueArrayMask(savedMask, layerMask);
    }
    return inOutput;
}

// The motion counterpart of BlendLayerClipValues. With no clips, layerMotion keeps its former
// content, so the caller has to look at the slot count before applying it.
void BlendLayerClipMotion(MotionOutput* const* slotMotions, const float* weights, uint32_t count,
                          MotionOutput* layerMotion, MotionOutput* savedMotion, bool generic, bool human,
                          HumanPoseMask bodyMask)
{
    if (count == 1 && IsUnitWeight(weights[0]))
        MotionOutputCopy(layerMotion, slotMotions[0], generic, human, bodyMask);
    else if (count >= 1)
        MotionOutputBlend(layerMotion, slotMotions, weights, count, generic, human, bodyMask);
    if (savedMotion != nullptr)
        MotionOutputCopy(savedMotion, layerMotion, generic, human, bodyMask);
}

// Follows the same three cases as the motion blend, and likewise leaves layerPose alone when there
// are no clips.
void BlendLayerClipHumanPose(HumanPose* const* slotPoses, const float* weights, uint32_t count,
                             HumanPose* layerPose, HumanPose* savedPose)
{
    if (count == 1 && IsUnitWeight(weights[0]))
        HumanPoseCopy(*layerPose, *slotPoses[0], false);
    else if (count >= 1)
        HumanPoseBlend(*layerPose, slotPoses, weights, count);
    if (savedPose != nullptr)
        HumanPoseCopy(*savedPose, *layerPose, false);
}

// Layer 0 replaces the output whole, without regard to weight or mask, and gives higher layers a
// base to work on. Those change nothing at a weight of 0 or less.
void ApplyLayerMotion(const MotionOutput* layerMotion, uint32_t layerIndex, float weight, bool additive,
                      MotionOutput* outputMotion, bool generic, bool human, HumanPoseMask bodyMask)
{
    if (layerIndex == 0)
        *outputMotion = *layerMotion;
    else if (weight > 0.0f)
    {
        if (additive)
            MotionOutputAdditive(outputMotion, layerMotion, weight, generic, human, bodyMask);
        else
            MotionOutputOverride(outputMotion, layerMotion, weight, generic, human, bodyMask);
    }
}

// Layer 0 writes both poses under its body mask. Higher layers blend into fullPose, but reach
// rootPose only if their mask includes the body root, so rootPose stays free of layers that move
// just limbs.
void ApplyLayerHumanPose(const Human* human, const HumanPose* layerPose, HumanPoseMask bodyMask, uint32_t layerIndex,
                         float weight, bool additive, HumanPose* fullPose, HumanPose* rootPose)
{
    if (layerIndex == 0)
    {
        HumanPoseCopyMasked(*rootPose, *layerPose, bodyMask);
        HumanPoseCopyMasked(*fullPose, *layerPose, bodyMask);
        return;
    }
    if (weight <= 0.0f)
        return;
    HumanPoseMask mask = bodyMask;
    // Hand bits are cleared when the human lacks that hand, so the blend skips it.
    if (!human->m_HasLeftHand)
        mask.Set(kLayerLeftHandBit, false);
    if (!human->m_HasRightHand)
        mask.Set(kLayerRightHandBit, false);
    auto blend = additive ? HumanPoseBlendAdditive : HumanPoseBlendOverride;
    blend(*fullPose, *layerPose, weight, mask);
    if (mask.Test(kBodyRootBit))
        blend(*rootPose, *layerPose, weight, mask);
}

// Samples each usable clip of one state into the next free slot, with its values, motion, pose and
// weight. slotCount runs on across calls, so the next state's clips follow the current state's. A
// skipped leaf takes no slot, which keeps the slots contiguous for the blend.
void EvaluateStateLeaves(const LayerEvaluationConstant& constant, const AvatarInput* input, uint32_t layerIndex,
                         bool additive, bool current, uint32_t& slotCount, AvatarWorkspace* workspace,
                         ValueArray* outputValues, const ClipCaches& caches, float weightFactor)
{
    const ControllerConstant& controller = *constant.m_Controller;
    const LayerConstant& layer = Layer(controller, layerIndex);
    ControllerWorkspace& cw = *workspace->m_ControllerWorkspace;
    ClipEvaluationBuffers& buffers = *cw.m_ClipEvaluationBuffers;
    const StateMachineOutput& machine = *cw.m_StateMachineOutput[layer.m_StateMachineIndex];
    const StateOutput& state = current ? machine.m_Left : machine.m_Right;
    // A state without leaf lists, or a layer whose motion set the machine does not have,
    // contributes no slots.
    if (state.m_LeafLists == nullptr || layer.m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
        return;
    const StateLeafList& leaves = state.m_LeafLists[layer.m_StateMachineMotionSetIndex];
    const AvatarConstant* avatar = constant.m_Avatar;
    const bool human = IsHumanAvatar(avatar);
    const bool rootMotion = HasRootMotionNode(avatar);
    // Room for each layer filling all its slots: 3 layers with 8 slots give 24 records.
    const uint32_t recordCapacity = controller.m_LayerCount * buffers.m_Capacity;

    for (uint32_t k = 0; k < leaves.m_Count; ++k)
    {
        const int32_t clipIndex = leaves.m_ClipIndex[k];
        if (clipIndex < 0 || static_cast<uint32_t>(clipIndex) >= constant.m_ClipCount ||
            static_cast<uint32_t>(clipIndex) >= caches.m_Count)
            continue;
        const SetClipEntry& entry = constant.m_Clips[clipIndex];
        const ClipMuscleConstant* clip = entry.m_Clip;
        if (clip == nullptr || clip->m_Clip.IsNull() || slotCount >= buffers.m_Capacity)
            continue;
        const uint32_t slot = slotCount;
        ClipMemory& clipMemory = *caches.m_Memories[clipIndex];
        MotionOutput* motion = buffers.m_MotionOutputs != nullptr ? buffers.m_MotionOutputs[slot] : nullptr;
        HumanPose* pose = buffers.m_HumanPoses != nullptr ? buffers.m_HumanPoses[slot] : nullptr;

        ClipMuscleInput muscleInput;
        muscleInput.m_Time = state.m_StateNormalizedTime;
        muscleInput.m_PreviousTime = state.m_StatePreviousNormalizedTime;
        muscleInput.m_TargetIndex = 0;
        muscleInput.m_TargetTime = 1.0f;
        muscleInput.m_Reverse = leaves.m_Reverse[k];
        muscleInput.m_Mirror = leaves.m_Mirror[k];
        muscleInput.m_CycleOffset = leaves.m_CycleOffset[k];
        // A human clip gets only its previous transforms here, because the rest of its motion
        // needs the sampled curves. A generic clip's motion is evaluated completely at this point.
        if ((rootMotion || human) && motion != nullptr)
        {
            if (human)
                EvaluateClipPreviousHumanX(*clip, muscleInput, *motion, clipMemory);
            else
                EvaluateClipGenericMotion(*clip, muscleInput, *motion, clipMemory);
        }

        // The first slot may write straight into the output, which only layer 0 passes in; the
        // others use their own buffers.
        ValueArray* values = outputValues != nullptr && slot == 0 ? outputValues : buffers.m_Values[slot];
        const float cycleOffset = clip->m_CycleOffset + leaves.m_CycleOffset[k];
        float u, cycles;
        // The offsets of clip and leaf add up. u is kept for the loop correction further down.
        const float t = ComputeClipTime(state.m_StateNormalizedTime, clip->m_StartTime, clip->m_StopTime, cycleOffset,
                                        clip->m_LoopTime, leaves.m_Reverse[k], u, cycles);
        // The sample buffer is shared by all clips, so whatever reads the sampled values has to do
        // so before the next pass of the loop.
        SampleClip(*clip->m_Clip, &t, clipMemory, *caches.m_Output);
        const float* sampled = caches.m_Output->m_Values;
        ClipValuesToValueArray(constant.m_DefaultValues, entry, sampled, constant.m_PPtrMappingStride, values,
                               cw.m_ClipMask);
        // The layer mask becomes the union over its clips, so a value driven by just one of them
        // still counts as written.
        OrValueArrayMask(cw.m_LayerMask, cw.m_ClipMask);

        const bool loopBlend = clip->m_LoopTime && clip->m_LoopBlend;
        // Needed as the reference for additive subtraction and for the loop correction, so other
        // clips skip the work.
        if (additive || loopBlend)
            ClipStartStopValues(*clip, entry, cw.m_ClipMask, cw.m_StartValues, cw.m_StopValues);

        if ((rootMotion || human) && motion != nullptr)
        {
            if (human && pose != nullptr)
            {
                muscleInput.m_TargetIndex = ClampTargetIndex(input->m_TargetIndex);
                muscleInput.m_TargetTime = input->m_TargetNormalizedTime;
                EvaluateMuscleClip(*clip, muscleInput, sampled, *motion, *pose, clipMemory);
                if (additive)
                {
                    HumanPose& reference = *workspace->m_HumanPoseWs;
                    // The clip's start pose; a clip whose deltas do not
                    // cover its curves has none, and the rest pose stands in.
                    if (clip->m_ValueArrayDeltaCount >= GetClipCurveCount(*clip))
                        ValueDeltasToHumanPose(*clip, clip->m_ValueArrayDelta.Get(), reference);
                    else
                        HumanPoseClear(reference);
                    if (clip->m_Mirror)
                        HumanPoseMirror(reference);
                    // The motion is folded back into the root before the subtraction and must be
                    // read before the reset below. The additive pose then holds the full
                    // difference from the reference, while goals and root motion add nothing of
                    // their own.
                    pose->m_RootX = xformMul(motion->m_MotionX, pose->m_RootX);
                    HumanPoseSub(*pose, *pose, reference);
                    for (HumanGoal& goal : pose->m_GoalArray)
                        goal.m_X = xform();
                    MotionOutputReset(motion);
                }
            }
            else if (additive)
                MotionOutputReset(motion);
            else
                RebaseClipRootMotion(constant, motion, values, workspace);

            // A gravity curve that the clip drives wins; otherwise the clip's vertical loop
            // setting gives 1 or 0. It is read before the additive subtraction, while the value is
            // still the sampled one.
            const int32_t gravity = constant.m_GravityWeightIndex;
            if (gravity >= 0 && static_cast<uint32_t>(gravity) < values->m_FloatCount &&
                cw.m_ClipMask->m_FloatValues[gravity] != 0)
                motion->m_GravityWeight = values->m_FloatValues[gravity];
            else
                motion->m_GravityWeight = clip->m_LoopBlendPositionY ? 1.0f : 0.0f;
        }

        // Subtraction comes after the reads above and turns the values into changes from the
        // clip's start, limited to what the clip drives.
        if (additive)
            ValueArraySubtract(cw.m_StartValues, values, cw.m_ClipMask);
        if (loopBlend)
            ValueArrayApplyLoopDelta(cw.m_StartValues, cw.m_StopValues, values, u, cw.m_ClipMask);

        // A leaf's weight is scaled by its state's part in the transition: 0.5 in a state that
        // counts 0.75 gives 0.375.
        buffers.m_Weights[slot] = leaves.m_Weight[k] * weightFactor;
        // A full or absent record list drops only the record; the clip still takes part in the
        // blend.
        if (cw.m_EvaluatedClipCount < recordCapacity && cw.m_EvaluatedClips != nullptr)
        {
            float previousU, previousCycles;
            EvaluatedClip& record = cw.m_EvaluatedClips[cw.m_EvaluatedClipCount++];
            record.m_ClipIndex = static_cast<int32_t>(entry.m_ClipIndex);
            record.m_LayerIndex = static_cast<int32_t>(layerIndex);
            record.m_Weight = buffers.m_Weights[slot];
            record.m_PreviousTime =
                ComputeClipTime(state.m_StatePreviousNormalizedTime, clip->m_StartTime, clip->m_StopTime, cycleOffset,
                                clip->m_LoopTime, leaves.m_Reverse[k], previousU, previousCycles);
            record.m_Time = t;
            record.m_Reverse = leaves.m_Reverse[k];
        }
        ++slotCount;
    }
}

// Fills the slots for one layer, blends them into the shared layer buffers and returns the number
// of slots used. resultInOutput tells the caller that the values already stand in outputValues and
// must not be applied a second time.
uint32_t EvaluateLayer(const LayerEvaluationConstant& constant, const AvatarInput* input, uint32_t layerIndex,
                       AvatarMemory* memory, AvatarWorkspace* workspace, const ClipCaches& caches,
                       ValueArray* outputValues, bool& resultInOutput)
{
    resultInOutput = false;
    const ControllerConstant& controller = *constant.m_Controller;
    const LayerConstant& layer = Layer(controller, layerIndex);
    ControllerMemory& controllerMemory = *memory->m_ControllerMemory;
    ControllerWorkspace& cw = *workspace->m_ControllerWorkspace;
    ClipEvaluationBuffers& buffers = *cw.m_ClipEvaluationBuffers;
    const StateMachineMemory& machineMemory = *LayerMachineMemory(controllerMemory, layer);
    const StateMachineOutput& machine = *cw.m_StateMachineOutput[layer.m_StateMachineIndex];
    BlendingState& blending = controllerMemory.m_InteruptedTransitionsBlendingStateArray[layerIndex];
    const AvatarConstant* avatar = constant.m_Avatar;
    const bool human = IsHumanAvatar(avatar);
    const bool rootMotion = HasRootMotionNode(avatar);
    const bool additive = layer.m_LayerBlendingMode == 1;
    const uint32_t set = layer.m_StateMachineMotionSetIndex;
    const float b = machine.m_BlendFactor;
    auto hasLeaves = [&](const StateOutput& state) {
        return state.m_LeafLists != nullptr && set < machine.m_MotionSetCount && state.m_LeafLists[set].m_Count > 0;
    };

    // Cleared for each layer because the clips only add to it.
    SetValueArrayMask(cw.m_LayerMask, false);
    uint32_t count = 0;
    const bool interrupted = machineMemory.m_InInterruptedTransition;
    if (interrupted && buffers.m_Capacity > 0 && !blending.m_DynamicValuesBlending.IsNull())
    {
        // The frozen source of the interrupted transition. Its values stay
        // in the layer mask so that they blend out rather than snap back.
        buffers.m_Weights[0] = 1.0f - b;
        // The frozen values are copied into slot 0, so the blend treats them like any other clip.
        CopyValueArray(blending.m_DynamicValuesBlending.Get(), buffers.m_Values[0]);
        CopyValueArrayMask(cw.m_ClipMask, blending.m_DynamicValuesBlendingMask.Get());
        OrValueArrayMask(cw.m_LayerMask, cw.m_ClipMask);
        if ((rootMotion || human) && buffers.m_MotionOutputs != nullptr && !blending.m_MotionBlending.IsNull())
            MotionOutputCopy(buffers.m_MotionOutputs[0], blending.m_MotionBlending.Get(), rootMotion, human,
                             layer.m_BodyMask);
        if (human && buffers.m_HumanPoses != nullptr && !blending.m_HumanPoseBlending.IsNull())
            HumanPoseCopy(*buffers.m_HumanPoses[0], *blending.m_HumanPoseBlending, false);
        count = 1;
        // Slot 0 is taken: later clips are not sampled into the output.
        outputValues = nullptr;
    }
    else
    {
        // The current state fades only if the next one has clips to fade to. With a blend factor
        // of 0.25 the two count 0.75 and 0.25, but if the next state is empty the current one
        // keeps 1.
        EvaluateStateLeaves(constant, input, layerIndex, additive, true, count, workspace, outputValues, caches,
                            hasLeaves(machine.m_Right) ? 1.0f - b : 1.0f);
    }
    // The mirrored rule for the next state: it gets full weight unless the current state has clips
    // or a frozen source stands in for it.
    const bool currentCounts = hasLeaves(machine.m_Left) || interrupted;
    EvaluateStateLeaves(constant, input, layerIndex, additive, false, count, workspace, outputValues, caches,
                        currentCounts ? b : 1.0f);

    const bool save = machineMemory.m_InTransition && !blending.m_DynamicValuesBlending.IsNull();
    // Layer 0's first clip was sampled straight into the output values:
    // they stand for slot 0 while the slots are blended.
    ValueArray* const slotZero = buffers.m_Values[0];
    if (outputValues != nullptr && count > 0)
        buffers.m_Values[0] = outputValues;
    resultInOutput = BlendLayerClipValues(constant.m_DefaultValues, cw.m_LayerMask, buffers.m_Values,
                                          buffers.m_Weights, count, cw.m_LayerValues,
                                          save ? blending.m_DynamicValuesBlending.Get() : nullptr,
                                          save ? blending.m_DynamicValuesBlendingMask.Get() : nullptr,
                                          outputValues, additive);
    // The slot must get its own buffer back; otherwise the table would keep pointing at the output
    // and later layers would sample over it.
    buffers.m_Values[0] = slotZero;
    if ((rootMotion || human) && buffers.m_MotionOutputs != nullptr && cw.m_LayerMotion != nullptr)
        BlendLayerClipMotion(buffers.m_MotionOutputs, buffers.m_Weights, count, cw.m_LayerMotion,
                             save ? blending.m_MotionBlending.Get() : nullptr, rootMotion, human, layer.m_BodyMask);
    if (human && buffers.m_HumanPoses != nullptr && cw.m_LayerHumanPose != nullptr)
        BlendLayerClipHumanPose(buffers.m_HumanPoses, buffers.m_Weights, count, cw.m_LayerHumanPose,
                                save ? blending.m_HumanPoseBlending.Get() : nullptr);

    // A step of zero time has no speed and would divide by zero. Each slot is measured unblended,
    // the frozen one included.
    if (human && input->m_DeltaTime != 0.0f && count > 0 && buffers.m_MotionOutputs != nullptr &&
        buffers.m_HumanPoses != nullptr)
        for (uint32_t slot = 0; slot < count; ++slot)
            AccumulateFootSpeeds(workspace, *buffers.m_MotionOutputs[slot], *buffers.m_HumanPoses[slot],
                                 input->m_DeltaTime);
    return count;
}

// Runs the layers from first to last, fills what none of them wrote, and finally handles
// controller parameters and the feet. Without a controller or its memory it stops after the
// resets, leaving the output values as they were.
void EvaluateControllerLayers(const LayerEvaluationConstant& constant, const AvatarInput* input,
                              AvatarOutput* output, AvatarMemory* memory, AvatarWorkspace* workspace,
                              const ClipCaches& caches)
{
    ControllerWorkspace& cw = *workspace->m_ControllerWorkspace;
    // Starts with everything unwritten; what is still marked after the last layer receives its
    // default.
    SetValueArrayMask(cw.m_UnwrittenMask, true);
    cw.m_EvaluatedClipCount = 0;
    const AvatarConstant* avatar = constant.m_Avatar;
    const bool human = IsHumanAvatar(avatar);
    const bool rootMotion = HasRootMotionNode(avatar);
    if ((rootMotion || human) && output->m_MotionOutput != nullptr)
        MotionOutputReset(output->m_MotionOutput);
    if (human)
        workspace->m_FeetSpeed = float4(0.0f, 0.0f, 0.0f, 0.0f);

    const ControllerConstant* controller = constant.m_Controller;
    ControllerMemory* controllerMemory = memory->m_ControllerMemory.Get();
    if (controller == nullptr || controllerMemory == nullptr || controllerMemory->m_StateMachineMemory.IsNull())
        return;
    ValueArray* outputValues = output->m_DynamicValuesOutput;
    for (uint32_t i = 0; i < controller->m_LayerCount; ++i)
    {
        const LayerConstant& layer = Layer(*controller, i);
        // An index outside the machine array, including the one with all bits set, means the layer
        // has nothing to play.
        if (layer.m_StateMachineIndex == 0xFFFFFFFFu || layer.m_StateMachineIndex >= controller->m_StateMachineCount)
            continue;
        float weight = 1.0f;
        // Layer 0 counts fully. Others multiply their set weight by the machine's automatic
        // weight, so 0.5 and 0.5 give 0.25, and a motion set the machine lacks gives 0.
        if (i > 0)
        {
            const StateMachineMemory& machine = *LayerMachineMemory(*controllerMemory, layer);
            const float autoWeight = layer.m_StateMachineMotionSetIndex < machine.m_MotionSetCount
                                         ? machine.m_MotionSetAutoWeightArray[layer.m_StateMachineMotionSetIndex]
                                         : 0.0f;
            weight = controllerMemory->m_LayerWeights[i] * autoWeight;
        }
        bool inOutput = false;
        // Called even at weight 0, because evaluation also updates clip memory, foot speeds, clip
        // records and the saved transition blend.
        const uint32_t count =
            EvaluateLayer(constant, input, i, memory, workspace, caches, i == 0 ? outputValues : nullptr, inOutput);
        // Cut only after evaluation, so the blend saved for interruptions still covers values this
        // mask excludes.
        if (constant.m_LayerMasks != nullptr && constant.m_LayerMasks[i] != nullptr)
            AndValueArrayMask(cw.m_LayerMask, constant.m_LayerMasks[i]);
        const bool additive = layer.m_LayerBlendingMode == 1;
        if (!inOutput)
            ValueArrayBlendLayer(constant.m_DefaultValues, cw.m_LayerValues, cw.m_LayerMask, weight, additive,
                                 outputValues, cw.m_UnwrittenMask);
        else
        {
            // The values already stand in the output, so only the bookkeeping is left. Those
            // sampled but excluded by the layer's mask are marked unwritten, so the defaults
            // replace them at the end unless a later layer writes them.
            CopyValueArrayMask(cw.m_UnwrittenMask, cw.m_LayerMask);
            InvertValueArrayMask(cw.m_UnwrittenMask);
        }
        // A layer that sampled nothing leaves the previous layer's blend in
        // the shared layer buffers: only the first one clears the output.
        if ((rootMotion || human) && output->m_MotionOutput != nullptr && cw.m_LayerMotion != nullptr)
        {
            if (count == 0)
            {
                if (i == 0)
                    MotionOutputReset(output->m_MotionOutput);
            }
            else
                ApplyLayerMotion(cw.m_LayerMotion, i, weight, additive, output->m_MotionOutput,
                                 rootMotion && constant.m_LayerHasRootMotion != nullptr &&
                                     constant.m_LayerHasRootMotion[i],
                                 human, layer.m_BodyMask);
        }
        if (human && cw.m_LayerHumanPose != nullptr)
        {
            if (count == 0)
            {
                if (i == 0)
                {
                    HumanPoseClear(*output->m_HumanPoseBaseOutput);
                    HumanPoseClear(*output->m_HumanPoseOutput);
                }
            }
            else
                ApplyLayerHumanPose(avatar->m_Human.Get(), cw.m_LayerHumanPose, layer.m_BodyMask, i, weight, additive,
                                    output->m_HumanPoseOutput, output->m_HumanPoseBaseOutput);
        }
    }
    // Has to follow the last layer, as any layer may still write a value. The parameters are
    // copied after it, so the defaults cannot overwrite them.
    ValueArrayCopyMasked(constant.m_DefaultValues, outputValues, cw.m_UnwrittenMask);
    if (constant.m_ControllerParameterMap != nullptr)
        ValueArrayCopyGather(constant.m_Values, outputValues, controller->m_Values.Get(),
                             controllerMemory->m_Values.Get(), constant.m_ControllerParameterMap);
    // Comes last because it reads the combined motion, the final foot goals and the speeds
    // gathered over all layers.
    if (human)
        UpdateFeetPivot(avatar->m_Human.Get(), input, output, memory, workspace);
}
} // namespace sarvel

#pragma once
// The layer pass of one animator's frame: each layer samples the clips of
// its current and next state into slots, blends them by their weights into
// the layer's values, root motion and human pose, and the layers are then
// combined in order into the avatar output, override or additive, by
// weight and masks. Values no layer wrote take their defaults; parameters
// that clips animate are copied back into the controller. Nothing here
// allocates: every buffer comes from the workspaces made at bind time.

#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/controller/Controller.h"

namespace sarvel
{
/// Value indices of one avatar skeleton node's position, rotation and
/// scale in the animation set's values; -1 where the set has none.
struct NodeValueIndices
{
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;
};

/// One clip of an animation set, as the layer pass reads it.
struct SetClipEntry
{
    /// First, so that a clip table reads the muscle clip at each entry.
    const ClipMuscleConstant* m_Clip = nullptr;
    uint32_t m_ClipIndex = 0;
    uint32_t m_EvaluatedCurveCount = 0;
    /// By value index of each kind: the clip's curve, or -1.
    int16_t* m_PositionIndices = nullptr;
    int16_t* m_RotationIndices = nullptr;
    int16_t* m_ScaleIndices = nullptr;
    int16_t* m_FloatIndices = nullptr;
    int16_t* m_PPtrIndices = nullptr;
    /// 4-byte object references, selected by an object curve's sampled value.
    const void* m_PPtrCurveMapping = nullptr;
    uint32_t m_PPtrCurveMappingCount = 0;
};

/// What the layer pass reads of an animator's bound state: its defaults,
/// avatar, controller and animation set.
struct LayerEvaluationConstant
{
    const ValueArrayConstant* m_Values = nullptr;
    const ValueArray* m_DefaultValues = nullptr;
    uint32_t m_NodeCount = 0;
    const NodeValueIndices* m_NodeIndices = nullptr;
    /// One per layer: its skeleton mask holds the avatar's root motion node.
    const bool* m_LayerHasRootMotion = nullptr;
    const AvatarConstant* m_Avatar = nullptr;
    const ControllerConstant* m_Controller = nullptr;
    uint32_t m_ClipCount = 0;
    const SetClipEntry* m_Clips = nullptr;
    /// One per layer; a null mask keeps every value.
    ValueArrayMask* const* m_LayerMasks = nullptr;
    /// Per controller value, the set's float value driving it, or -1.
    const int32_t* m_ControllerParameterMap = nullptr;
    int32_t m_GravityWeightIndex = -1;
    /// Bytes from one object-reference mapping entry to the next.
    int32_t m_PPtrMappingStride = 4;
};

/// One memory per clip of the set and the output all clips share in turn.
struct ClipCaches
{
    uint32_t m_Count = 0;
    ClipMemory* const* m_Memories = nullptr;
    ClipOutput* m_Output = nullptr;
};

void EvaluateControllerLayers(const LayerEvaluationConstant& constant, const AvatarInput* input,
                              AvatarOutput* output, AvatarMemory* memory, AvatarWorkspace* workspace,
                              const ClipCaches& caches);

/// Returns the slots filled; resultInOutput tells that the layer's values
/// are already in outputValues (given for layer 0 only).
uint32_t EvaluateLayer(const LayerEvaluationConstant& constant, const AvatarInput* input, uint32_t layerIndex,
                       AvatarMemory* memory, AvatarWorkspace* workspace, const ClipCaches& caches,
                       ValueArray* outputValues, bool& resultInOutput);

/// Samples the leaves of the current (current true) or next state into the
/// slots from slotCount on, which it advances.
void EvaluateStateLeaves(const LayerEvaluationConstant& constant, const AvatarInput* input, uint32_t layerIndex,
                         bool additive, bool current, uint32_t& slotCount, AvatarWorkspace* workspace,
                         ValueArray* outputValues, const ClipCaches& caches, float weightFactor);

/// sampled[k] is the clip's curve k; an object curve whose value is outside
/// the mapping leaves the default.
void ClipValuesToValueArray(const ValueArray* defaults, const SetClipEntry& entry, const float* sampled,
                            int32_t pptrStride, ValueArray* destination, ValueArrayMask* clipMask);
void ClipStartStopValues(const ClipMuscleConstant& clip, const SetClipEntry& entry, const ValueArrayMask* clipMask,
                         ValueArray* startValues, ValueArray* stopValues);

bool BlendLayerClipValues(const ValueArray* defaults, const ValueArrayMask* layerMask, ValueArray* const* slotValues,
                          const float* weights, uint32_t count, ValueArray* layerValues, ValueArray* savedValues,
                          ValueArrayMask* savedMask, ValueArray* outputValues, bool additive);
void BlendLayerClipMotion(MotionOutput* const* slotMotions, const float* weights, uint32_t count,
                          MotionOutput* layerMotion, MotionOutput* savedMotion, bool generic, bool human,
                          HumanPoseMask bodyMask);
void BlendLayerClipHumanPose(HumanPose* const* slotPoses, const float* weights, uint32_t count,
                             HumanPose* layerPose, HumanPose* savedPose);

void ApplyLayerMotion(const MotionOutput* layerMotion, uint32_t layerIndex, float weight, bool additive,
                      MotionOutput* outputMotion, bool generic, bool human, HumanPoseMask bodyMask);
void ApplyLayerHumanPose(const Human* human, const HumanPose* layerPose, HumanPoseMask bodyMask,
                         uint32_t layerIndex, float weight, bool additive, HumanPose* fullPose,
                         HumanPose* rootPose);

/// Moves a generic clip's root motion node under its motion transforms: the
/// values then hold the node relative to the motion the avatar root takes.
void RebaseClipRootMotion(const LayerEvaluationConstant& constant, MotionOutput* slotMotion, ValueArray* slotValues,
                          AvatarWorkspace* workspace);
void RebaseRootMotionChain(const LayerEvaluationConstant& constant, const xform& motionX, ValueArray* values,
                           SkeletonPose* localPose, SkeletonPose* globalPose);
void RootMotionChainFromValues(const LayerEvaluationConstant& constant, const ValueArray* values,
                               SkeletonPose* localPose);
void RootMotionChainToValues(const LayerEvaluationConstant& constant, const SkeletonPose* localPose,
                             ValueArray* values);
} // namespace sarvel

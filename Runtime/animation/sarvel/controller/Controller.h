/*
 * Declares the plain data records a controller evaluation works on, with the functions that create
 * and destroy them. Constants link a controller to layers and state machines, a machine to states,
 * and a state to transitions and blend trees; most links between parts are array positions, so
 * reordering an array means updating the indices that refer to it. Memory mirrors the machines and
 * layers with what must last from one frame to the next, while workspaces and outputs hold raw
 * pointers to scratch arrays. Each array relies on a count kept beside it or in its owner, and the
 * two must change together.
 */
#pragma once
// Controller constants (layers, state machines, states, transitions,
// conditions), the per-Animator memory that persists between frames and
// the workspace one evaluation scribbles in.

#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/blendtree/BlendTree.h"

namespace sarvel
{
// The values start at 1, so a zeroed mode field matches none of them. ConditionConstant stores the
// mode as a plain uint32_t, so the compiler does not reject a number outside this list.
enum ConditionMode : uint32_t
{
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionExitTime = 5,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

// One record shape serves every mode: the threshold and the exit time are separate fields, and
// both are present whatever the mode is.
struct ConditionConstant
{
    uint32_t m_ConditionMode = kConditionIf;
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;
};

struct TransitionConstant
{
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    // A position in the state array of the owning state machine, not a state's name or path ID.
    uint32_t m_DestinationState = 0;
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_Atomic = true;
    // CreateTransitionConstant takes no argument for this flag, so code that wants a value of its
    // own has to set it on the returned transition.
    bool m_CanTransitionToSelf = false;
};

struct LeafInfoConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
};

struct StateConstant
{
    // A default state has a count of 0 and so no transitions of its own; the machine's any-state
    // list is held separately.
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    /// One entry of each of the two arrays per motion set.
    uint32_t m_MotionSetCount = 0;
    // Goes from a motion set to a position in m_BlendTreeConstantArray. The indirection lets the
    // number of trees differ from the number of motion sets: with three sets and two trees, the
    // entries 0, 1, 0 would share the first tree. Entries are signed, unlike the other indices of
    // these constants.
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant
{
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    // These transitions belong to the machine and not to one state, so their destination can be
    // the state that is already current, the case m_CanTransitionToSelf is there to tell apart.
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    // Must stay below m_StateConstantCount; the default of 0 names the first state, so it fits any
    // machine that has at least one.
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 1;
};

struct LayerConstant
{
    // The default is the largest uint32_t and no usable array position, so a layer needs a real
    // index before its machine is looked up. Several layers may name the same machine and differ
    // in m_StateMachineMotionSetIndex.
    uint32_t m_StateMachineIndex = 0xFFFFFFFFu;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 1.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;
};

// Layers and machines have separate counts because a layer refers to its machine by index; two
// layers on one machine give counts of 2 and 1.
struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};

// Progress of one state machine, created from its StateMachineConstant. The motion set count gives
// the length of the auto weight array.
struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    // Index 0 is a real state, so this field alone cannot say that there is no next state;
    // m_InTransition carries that.
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

// Values, mask, motion and human pose of a blend together with its factor. It hangs off
// ControllerMemory and not the workspace, so its content outlasts a single evaluation.
struct BlendingState
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;
};

// Playback progress is held per state machine and weights per layer, so layers sharing a machine
// share its progress but keep their own weights.
struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
};

/// A jump to a state asked by a script, or the start of a fired
/// transition's next state (state ID 0).
struct GotoStateInfo
{
    // Since 0 stands for a fired transition, a script's jump needs a nonzero ID to be told apart
    // from one.
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TimeOffset = 0.0f;
};

// Parallel arrays of m_Count entries: position i in each of them describes the same clip, so an
// entry has to be written or moved in all five together.
struct StateLeafList
{
    uint32_t m_Count = 0;
    int32_t* m_ClipIndex = nullptr;
    float* m_Weight = nullptr;
    bool* m_Reverse = nullptr;
    bool* m_Mirror = nullptr;
    float* m_CycleOffset = nullptr;
};

// The leaf lists carry no count here; the m_MotionSetCount of the enclosing StateMachineOutput
// goes with them.
struct StateOutput
{
    StateLeafList* m_LeafLists = nullptr;
    float m_StateNormalizedTime = 0.0f;
    float m_StatePreviousNormalizedTime = 0.0f;
    bool m_IKOnFeet = false;
};

// Holds two states side by side so that a transition can be blended; m_BlendFactor is stored once
// for the pair.
struct StateMachineOutput
{
    float m_BlendFactor = 0.0f;
    StateOutput m_Left;
    StateOutput m_Right;
    uint32_t m_MotionSetCount = 0;
};

// The input, output and workspace arrays run in parallel over the motion sets, so one index picks
// the three objects that belong together.
struct StateMachineWorkspace
{
    uint32_t m_MotionSetCount = 0;
    BlendTreeInput** m_BlendTreeInputArray = nullptr;
    BlendTreeOutput** m_BlendTreeOutputArray = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaceArray = nullptr;
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    uint8_t* m_TriggerResetArray = nullptr;
    uint32_t m_TriggerResetCount = 0;
    /// Receives a fired transition's start when no layer supplies a record.
    GotoStateInfo m_ScratchGotoStateInfo;
};

// The indices start at -1, which is no array position, so a fresh record names neither a clip nor
// a layer.
struct EvaluatedClip
{
    int32_t m_ClipIndex = -1;
    int32_t m_LayerIndex = -1;
    float m_Weight = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_Time = 0.0f;
    bool m_Reverse = false;
};

// The arrays share one slot index below m_Capacity. Motion outputs and human poses are optional:
// CreateClipEvaluationBuffers takes a flag for each, and both pointers default to null.
struct ClipEvaluationBuffers
{
    uint32_t m_Capacity = 0;
    ValueArray** m_Values = nullptr;
    MotionOutput** m_MotionOutputs = nullptr;
    HumanPose** m_HumanPoses = nullptr;
    float* m_Weights = nullptr;
};

// Scratch for a whole controller. The evaluated clip list has its own count, separate from the
// capacity of the clip buffers.
struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspace = nullptr;
    StateMachineOutput** m_StateMachineOutput = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetTimingWeightArray = nullptr;
    uint32_t m_MotionSetTimingWeightCount = 0;
    ClipEvaluationBuffers* m_ClipEvaluationBuffers = nullptr;
    ValueArray* m_LayerValues = nullptr;
    MotionOutput* m_LayerMotion = nullptr;
    HumanPose* m_LayerHumanPose = nullptr;
    uint32_t m_EvaluatedClipCount = 0;
    EvaluatedClip* m_EvaluatedClips = nullptr;
    ValueArray* m_StartValues = nullptr;
    ValueArray* m_StopValues = nullptr;
    ValueArrayMask* m_ClipMask = nullptr;
    ValueArrayMask* m_LayerMask = nullptr;
    ValueArrayMask* m_UnwrittenMask = nullptr;
    uint32_t m_TriggerResetCount = 0;
    uint8_t* m_TriggerResetArray = nullptr;
    bool m_IKPassRequested = false;
    bool m_RebuildSkeletonPose = false;
};

/// The capacity of clips blended at once: twice the largest blended-clip
/// count over every tree of the controller, or 2 when that is 0.
uint32_t ComputeBlendedClipCapacity(const ControllerConstant& controller);
/// The largest node count over the trees of a state machine.
uint32_t GetStateMachineMaxNodeCount(const StateMachineConstant& stateMachine);

ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers,
                                             uint32_t stateMachineCount, StateMachineConstant* const* stateMachines,
                                             ValueArrayConstant* values, ValueArray* defaultValues,
                                             memory::Allocator& allocator);
// Takes just the machine and the motion set; masks, binding, blending mode, weight and flags are
// left for the caller to fill in on the result.
LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator);
StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState,
                                                 TransitionConstant* const* anyStateTransitions,
                                                 uint32_t anyStateCount, uint32_t motionSetCount,
                                                 memory::Allocator& allocator);
StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset, BlendTreeConstant* const* blendTrees,
                                   uint32_t motionSetCount, uint32_t nameID, uint32_t pathID, uint32_t tagID,
                                   bool loop, memory::Allocator& allocator);
TransitionConstant* CreateTransitionConstant(ConditionConstant* const* conditions, uint32_t conditionCount,
                                             uint32_t destinationState, float duration, float offset, bool atomic,
                                             uint32_t id, uint32_t userID, memory::Allocator& allocator);
ConditionConstant* CreateConditionConstant(uint32_t mode, uint32_t eventID, float threshold, float exitTime,
                                           memory::Allocator& allocator);

// The memory does not record its allocator, so DestroyControllerMemory must be given the one used
// here; the other create and destroy pairs below follow the same rule.
ControllerMemory* CreateControllerMemory(const ControllerConstant* controller, const AvatarConstant* avatar,
                                         const ValueArrayConstant* animationSetValues, memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant* stateMachine, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
// The capacity is the number of clips blended at once, as ComputeBlendedClipCapacity returns it: a
// largest tree count of 5 gives 10.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant* controller, const AvatarConstant* avatar,
                                               uint32_t capacity, const ValueArrayConstant* animationSetValues,
                                               memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant* stateMachine, uint32_t capacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant* stateMachine, uint32_t capacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
ClipEvaluationBuffers* CreateClipEvaluationBuffers(uint32_t capacity, bool withMotion, bool withHumanPose,
                                                   memory::Allocator& allocator);
void DestroyClipEvaluationBuffers(ClipEvaluationBuffers* buffers, memory::Allocator& allocator);
EvaluatedClip* CreateEvaluatedClips(memory::Allocator& allocator, uint32_t count, size_t alignment);
} // namespace sarvel

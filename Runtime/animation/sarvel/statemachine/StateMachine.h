/*
 * Declares the calls that evaluate state machines and the small structs that carry data between
 * them. The controller-level call takes the avatar's input, output, memory and workspace; the
 * calls below it take those of one machine or one state. Constants and inputs come in as const,
 * while memory, workspace and outputs are writable and carry the results.
 */
#pragma once
// One frame of a controller's state machines: blend trees into weighted
// leaves, state times, transitions fired by conditions and exit times,
// transition blending and completion, jumps asked by scripts, triggers.

#include "Runtime/animation/sarvel/controller/Controller.h"

namespace sarvel
{
// BlobValidation.cpp refuses a transition list of 20000 entries or more, so an index within one
// list stays below kAnyStateTransitionBase.
enum
{
    kAnyStateTransitionBase = 20000,
    kGotoTransitionId = 30000,
};

// The pointers start out null and the struct frees nothing, so what they point at must outlive the
// call.
struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const ValueArray* m_Values = nullptr;
    const float* m_MotionSetTimingWeightArray = nullptr;
    // Not const, unlike the other pointers here, so a callee may write through it even when the
    // input itself is const.
    GotoStateInfo* m_GotoStateInfo = nullptr;
};

struct ConditionInput
{
    const ValueArray* m_Values = nullptr;
    float m_PreviousTime = 0.0f;
    float m_StateDuration = 0.0f;
    float m_StateTime = 0.0f;
    float m_StatePreviousTime = 0.0f;
};

struct ConditionResult
{
    bool m_Result = false;
    float m_ExitRemainder = 0.0f;
};

// Has no default values, unlike the structs above, so both pointers must be set before use.
struct StateOutputReference
{
    float* m_Duration;
    StateOutput* m_Output;
};

int32_t GetStateIndex(const StateMachineConstant& stateMachine, uint32_t id);
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& stateMachine,
                                                const StateConstant& state, uint32_t transitionId);
const BlendTreeConstant* GetStateBlendTreeConstant(const StateConstant& state, uint32_t motionSetIndex);
void EvaluateTransitionConditions(const TransitionConstant& transition, const ConditionInput& input,
                                  ConditionResult& result, const ValueArrayConstant* valuesConstant);
float EvaluateStateBlendTrees(const StateConstant& state, StateOutputReference reference,
                              StateMachineWorkspace& workspace, const ValueArrayConstant* valuesConstant,
                              const StateMachineInput& input, float weight, const ClipTable& clips);
void EvaluateState(const ValueArrayConstant* valuesConstant, const StateConstant& state,
                   const StateMachineInput& input, StateMachineMemory& memory, StateOutputReference reference,
                   StateMachineWorkspace& workspace, bool isCurrent, const ClipTable& clips);
void EvaluateStateMachine(const StateMachineConstant& stateMachine, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ClipTable& clips);
void EvaluateControllerStateMachines(const AvatarConstant* avatar, const AvatarInput* avatarInput,
                                     AvatarOutput* avatarOutput, AvatarMemory* avatarMemory,
                                     AvatarWorkspace* avatarWorkspace, const ControllerConstant* controller,
                                     const ClipTable& clips);
} // namespace sarvel

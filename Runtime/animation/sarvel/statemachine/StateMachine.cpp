/*
 * Advances a controller's state machines by one time step and selects the clips that play, with
 * their weights. EvaluateControllerStateMachines prepares each machine's input from the layers and
 * calls EvaluateStateMachine, which evaluates the current state, looks for a transition and, if
 * one runs, evaluates the next state too. EvaluateState turns elapsed seconds into normalized time
 * and has the blend trees fill the leaf lists. Progress persists in StateMachineMemory, while
 * workspaces hold scratch data. Triggers used by finished transitions are only flagged along the
 * way and are cleared after the last machine has run.
 */
#include "Runtime/animation/sarvel/statemachine/StateMachine.h"

#include <cmath>

namespace sarvel
{
namespace
{
// The parameter an entry of the values constant names, in the group its
// mode reads; false when it is absent or lies outside its group.
bool FindParameter(const ValueArrayConstant* constant, uint32_t id, const ValueConstant*& entry)
{
    // This only maps the id to its entry. Callers compare m_Index with the size of the array they
    // access.
    const int32_t index = FindValueIndex(constant, id);
    if (index < 0)
        return false;
    entry = constant->m_ValueArray.Get() + index;
    return true;
}

bool EvaluateCondition(const ConditionConstant& condition, const ConditionInput& input,
                       const ValueArrayConstant* constant, float& remainder)
{
    const uint32_t mode = condition.m_ConditionMode;
    if (mode == kConditionExitTime)
    {
        const float e = condition.m_ExitTime;
        const float p = input.m_StatePreviousTime;
        const float c = input.m_StateTime;
        // An exit time above 1 is measured against the unwrapped time, so it is passed once: e =
        // 2.5 holds on the step from 2.4 to 2.6, with a remainder of 0.1. Exit times up to 1 use
        // the fraction of the loop and can hold again in later loops.
        if (e > 1.0f)
        {
            remainder = c - e;
            return p < e && c >= e;
        }
        const float a = std::fmod(p, 1.0f);
        const float b = std::fmod(c, 1.0f);
        // A smaller fraction after the step means the loop restarted in between. The step is then
        // tested twice, once shifted to end in the new loop and once to start in the old one.
        const bool wrapped = a > b;
        const float bWrapped = wrapped ? b + 1.0f : b;
        const float aWrapped = wrapped ? a - 1.0f : a;
        // Crossing after the restart: from 0.9 to 1.3 with e = 0.25, the start becomes -0.1 and
        // the end is 0.3, so the condition holds with a remainder of 0.05.
        if (aWrapped < e && b >= e)
        {
            remainder = b - e;
            return true;
        }
        // Crossing before the restart, or with no restart: from 0.9 to 1.1 with e = 0.95, the end
        // counts as 1.1 and the remainder is 0.15.
        if (a < e && bWrapped >= e)
        {
            remainder = bWrapped - e;
            return true;
        }
        return false;
    }
    if (mode < kConditionIf || mode > kConditionNotEqual)
        return false;
    const ValueConstant* entry = nullptr;
    // An unknown parameter or missing values make the condition fail, for the negated modes as
    // well.
    if (!FindParameter(constant, condition.m_EventID, entry) || input.m_Values == nullptr)
        return false;
    const ValueArray& values = *input.m_Values;
    const uint32_t slot = entry->m_Index;
    switch (mode)
    {
    case kConditionIf:
    case kConditionIfNot:
    {
        // Triggers share the bool array, so a trigger that is set reads like a true bool until it
        // is cleared at the end of the controller's evaluation.
        if ((entry->m_Type != kBoolType && entry->m_Type != kTriggerType) || slot >= values.m_BoolCount)
            return false;
        const bool value = values.m_BoolValues[slot] != 0;
        return mode == kConditionIf ? value : !value;
    }
    case kConditionGreater:
    case kConditionLess:
    {
        float value;
        if (entry->m_Type == kFloatType && slot < values.m_FloatCount)
            value = values.m_FloatValues[slot];
        else if (entry->m_Type == kIntType && slot < values.m_IntCount)
            value = static_cast<float>(values.m_IntValues[slot]);
        else
            return false;
        // Both comparisons are strict: a value equal to the threshold satisfies neither mode.
        return mode == kConditionGreater ? value > condition.m_EventThreshold : value < condition.m_EventThreshold;
    }
    default:
    {
        if (slot >= values.m_IntCount)
            return false;
        // The threshold is a float, so the integer is converted before the exact comparison.
        const float value = static_cast<float>(values.m_IntValues[slot]);
        return mode == kConditionEquals ? value == condition.m_EventThreshold : value != condition.m_EventThreshold;
    }
    }
}

// Resets just the counts; older entries stay in the arrays and are overwritten.
// EvaluateStateBlendTrees appends at m_Count, so the lists must be cleared before it runs.
void ClearLeafCounts(StateOutput& output, uint32_t sets)
{
    for (uint32_t m = 0; m < sets; ++m)
        output.m_LeafLists[m].m_Count = 0;
}

// Used for durations that serve as divisors. A state with nothing to play has duration 0, and its
// normalized time then advances as if it lasted one second.
float OrOne(float value) { return value == 0.0f ? 1.0f : value; }
} // namespace

// Accepts either the path id or the name id. If several states match, the lowest index wins; -1
// means no match.
int32_t GetStateIndex(const StateMachineConstant& stateMachine, uint32_t id)
{
    for (uint32_t s = 0; s < stateMachine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *stateMachine.m_StateConstantArray[s];
        if (state.m_PathID == id || state.m_NameID == id)
            return static_cast<int32_t>(s);
    }
    return -1;
}

// One id space covers three kinds of transition: ids below kAnyStateTransitionBase index the given
// state's own list, ids from there up to kGotoTransitionId index the machine-wide list, and the
// goto id has no constant and gives null. The state passed must be the one being left, since own
// ids mean nothing for another state.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& stateMachine,
                                                const StateConstant& state, uint32_t transitionId)
{
    if (transitionId < kAnyStateTransitionBase)
        return transitionId < state.m_TransitionConstantCount ? state.m_TransitionConstantArray[transitionId].Get()
                                                              : nullptr;
    if (transitionId < kGotoTransitionId)
    {
        const uint32_t index = transitionId - kAnyStateTransitionBase;
        return index < stateMachine.m_AnyStateTransitionConstantCount
                   ? stateMachine.m_AnyStateTransitionConstantArray[index].Get()
                   : nullptr;
    }
    return nullptr;
}

const BlendTreeConstant* GetStateBlendTreeConstant(const StateConstant& state, uint32_t motionSetIndex)
{
    if (motionSetIndex >= state.m_MotionSetCount)
        return nullptr;
    // A negative index marks a motion set for which this state has no tree.
    const int32_t index = state.m_BlendTreeConstantIndexArray[motionSetIndex];
    return index < 0 ? nullptr : state.m_BlendTreeConstantArray[index].Get();
}

void EvaluateTransitionConditions(const TransitionConstant& transition, const ConditionInput& input,
                                  ConditionResult& result, const ValueArrayConstant* valuesConstant)
{
    result.m_Result = false;
    result.m_ExitRemainder = 0.0f;
    // A transition with no conditions does not fire through this path.
    if (transition.m_ConditionConstantCount == 0)
        return;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant& condition = *transition.m_ConditionConstantArray[c];
        // Starting from the stored remainder and writing it back just for exit-time conditions
        // lets the value survive the other conditions. With several exit times the last one
        // evaluated decides.
        float remainder = result.m_ExitRemainder;
        const bool holds = EvaluateCondition(condition, input, valuesConstant, remainder);
        if (condition.m_ConditionMode == kConditionExitTime)
            result.m_ExitRemainder = remainder;
        // The conditions are joined by AND, and the first that fails ends the loop with a false
        // result.
        result.m_Result = holds;
        if (!holds)
            return;
    }
}

// Evaluates the state's tree in each motion set, appends the resulting leaves to that set's list
// and returns the combined duration before the state's speed is applied. The caller must have
// cleared the lists.
float EvaluateStateBlendTrees(const StateConstant& state, StateOutputReference reference,
                              StateMachineWorkspace& workspace, const ValueArrayConstant* valuesConstant,
                              const StateMachineInput& input, float weight, const ClipTable& clips)
{
    float duration = 0.0f;
    const uint32_t sets = state.m_MotionSetCount < workspace.m_MotionSetCount ? state.m_MotionSetCount
                                                                             : workspace.m_MotionSetCount;
    const bool speedNegative = state.m_Speed < 0.0f;
    for (uint32_t i = 0; i < sets; ++i)
    {
        const BlendTreeConstant* tree = GetStateBlendTreeConstant(state, i);
        if (tree == nullptr)
            continue;
        BlendTreeInput& treeInput = *workspace.m_BlendTreeInputArray[i];
        BlendTreeOutput& treeOutput = *workspace.m_BlendTreeOutputArray[i];
        treeInput.m_ValuesConstant = valuesConstant;
        treeInput.m_Values = input.m_Values;
        const LeafInfoConstant& info = state.m_LeafInfoArray[i];
        EvaluateBlendTree(*tree, treeInput, treeOutput, *workspace.m_BlendTreeWorkspaceArray[i], clips,
                          info.m_IndexOffset);
        StateLeafList& list = reference.m_Output->m_LeafLists[i];
        uint32_t search = 0;
        for (uint32_t k = 0; k < treeOutput.m_MaxBlendedClip; ++k)
        {
            const BlendTreeLeafOutput& leaf = treeOutput.m_OutputBlendArray[k];
            // This id marks the end of the used outputs.
            if (leaf.m_ID == 0xFFFFFFFFu)
                break;
            // The entry is written at the end of the list, but m_Count grows only once the clip is
            // found below. A leaf whose id is not matched is therefore overwritten by the next
            // one.
            const uint32_t at = list.m_Count;
            list.m_Weight[at] = leaf.m_Weight * weight;
            // Inequality acts as exclusive or: a reversed leaf in a state with negative speed
            // plays forward again. Mirroring combines in the same way.
            list.m_Reverse[at] = leaf.m_Reverse != speedNegative;
            list.m_Mirror[at] = state.m_Mirror != leaf.m_Mirror;
            list.m_CycleOffset[at] = leaf.m_CycleOffset + state.m_CycleOffset;
            // The search resumes after the previous match, so leaves must come in the order of
            // m_IDArray. This also keeps duplicates apart: with ids A, B, A and leaves A, A, the
            // matches are entries 0 and 2. An m_IndexOffset of 5 makes those clip indices 5 and 7.
            for (uint32_t p = search; p < info.m_Count; ++p)
                if (info.m_IDArray[p] == leaf.m_ID)
                {
                    list.m_ClipIndex[at] = static_cast<int32_t>(info.m_IndexOffset + p);
                    list.m_Count = at + 1;
                    search = p + 1;
                    break;
                }
        }
        float factor = 1.0f;
        // Later motion sets override earlier ones in proportion to their timing weight, but only
        // where the state has a tree for them. With weights 1 and 0.25 and durations 2 and 4, the
        // result is 2 * 1 * 0.75 + 4 * 0.25 = 2.5.
        for (uint32_t m = i + 1; m < sets; ++m)
            if (GetStateBlendTreeConstant(state, m) != nullptr)
                factor *= 1.0f - input.m_MotionSetTimingWeightArray[m];
        duration += treeOutput.m_Duration * input.m_MotionSetTimingWeightArray[i] * factor;
    }
    return duration;
}

void EvaluateState(const ValueArrayConstant* valuesConstant, const StateConstant& state,
                   const StateMachineInput& input, StateMachineMemory& memory, StateOutputReference reference,
                   StateMachineWorkspace& workspace, bool isCurrent, const ClipTable& clips)
{
    ClearLeafCounts(*reference.m_Output, workspace.m_MotionSetCount);
    reference.m_Output->m_IKOnFeet = state.m_IKOnFeet;
    // Speed 2 halves the duration. The absolute value keeps time running forward; a negative speed
    // shows up in the leaves' reverse flags instead.
    const float effectiveDuration =
        EvaluateStateBlendTrees(state, reference, workspace, valuesConstant, input, 1.0f, clips) /
        std::fabs(state.m_Speed);
    *reference.m_Duration = effectiveDuration;
    const float delta = input.m_DeltaTime / OrOne(effectiveDuration);
    // The same function serves both sides of a transition, and isCurrent picks which stored time
    // and duration it continues.
    float& storedPrevious = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
    GotoStateInfo* gotoInfo = input.m_GotoStateInfo != nullptr ? input.m_GotoStateInfo
                                                               : &workspace.m_ScratchGotoStateInfo;
    float time, previous;
    // A goto request with state id 0 repositions the state being evaluated rather than naming
    // another. EvaluateStateMachine issues one when a transition fires, to start the next state at
    // its offset.
    if (memory.m_ActiveGotoState && gotoInfo->m_StateID == 0)
    {
        // m_TimeOffset is in seconds and is converted with this state's own duration: 0.2 s in a
        // state lasting 0.5 s adds 0.4. Setting the previous time one step back gives consumers a
        // normal interval on the first evaluation.
        time = gotoInfo->m_NormalizedTime + gotoInfo->m_TimeOffset / OrOne(effectiveDuration);
        previous = time - delta;
        // The request is used up here; left active, it would reposition the state again on the
        // next evaluation.
        memory.m_ActiveGotoState = false;
        gotoInfo->m_TimeOffset = 0.0f;
    }
    else
    {
        previous = storedPrevious;
        time = previous + delta;
    }
    reference.m_Output->m_StateNormalizedTime = time;
    reference.m_Output->m_StatePreviousNormalizedTime = previous;
    storedPrevious = time;
    (isCurrent ? memory.m_CurrentStateDuration : memory.m_NextStateDuration) = effectiveDuration;
}

void EvaluateStateMachine(const StateMachineConstant& stateMachine, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const ClipTable& clips)
{
    const uint32_t sets = output.m_MotionSetCount;
    output.m_BlendFactor = 0.0f;
    // Both sides are cleared up front because the right one is evaluated only during a transition
    // and would otherwise keep the leaves of an earlier step.
    ClearLeafCounts(output.m_Left, sets);
    ClearLeafCounts(output.m_Right, sets);
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    const uint32_t autoCount = memory.m_MotionSetCount < sets ? memory.m_MotionSetCount : sets;
    if (stateMachine.m_StateConstantCount == 0)
    {
        for (uint32_t m = 0; m < memory.m_MotionSetCount; ++m)
            autoWeights[m] = 0.0f;
        return;
    }
    const ValueArrayConstant* valuesConstant = workspace.m_ValuesConstant;
    GotoStateInfo* gotoInfo = input.m_GotoStateInfo != nullptr ? input.m_GotoStateInfo
                                                               : &workspace.m_ScratchGotoStateInfo;
    // Both values are captured before anything below changes the memory: the flag tells an
    // interruption from a fresh start, and the index is compared with candidate destinations.
    const bool wasInTransition = memory.m_InTransition;
    const uint32_t startState = memory.m_CurrentStateIndex;
    const StateConstant& current = *stateMachine.m_StateConstantArray[startState];
    float currentDuration = 0.0f;
    // The current state goes first because the transition conditions test the interval it has just
    // covered and the step below needs its duration.
    EvaluateState(valuesConstant, current, input, memory, StateOutputReference{&currentDuration, &output.m_Left},
                  workspace, true, clips);
    const TransitionConstant* running =
        memory.m_InTransition ? GetTransitionConstant(stateMachine, current, memory.m_TransitionId) : nullptr;
    for (uint32_t m = 0; m < autoCount; ++m)
        autoWeights[m] = output.m_Left.m_LeafLists[m].m_Count > 0 ? 1.0f : 0.0f;

    float exitRemainder = 0.0f;
    bool jumped = false;
    // An explicit request for another state takes precedence over conditions and replaces a
    // transition already under way. An id that matches no state leaves the request active and the
    // conditions are tried instead.
    if (memory.m_ActiveGotoState)
    {
        const int32_t found = GetStateIndex(stateMachine, gotoInfo->m_StateID);
        if (found != -1)
        {
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = static_cast<uint32_t>(found);
            memory.m_TransitionId = kGotoTransitionId;
            memory.m_TransitionDuration = gotoInfo->m_TransitionDuration;
            memory.m_TransitionOffset = gotoInfo->m_NormalizedTime;
            memory.m_TransitionTime = gotoInfo->m_TransitionTime;
            // With the request flag cleared, EvaluateState continues the next state from this
            // stored time, so it must include the part of the transition that is already done.
            memory.m_NextStatePreviousTime = gotoInfo->m_TransitionTime + gotoInfo->m_NormalizedTime;
            memory.m_InInterruptedTransition = wasInTransition;
            jumped = true;
        }
    }
    // While a goto transition runs, no condition can interrupt it; a new goto request still can.
    if (!jumped && memory.m_TransitionId != kGotoTransitionId)
    {
        ConditionInput conditionInput;
        conditionInput.m_Values = input.m_Values;
        conditionInput.m_PreviousTime = memory.m_CurrentStatePreviousTime;
        conditionInput.m_StateDuration = currentDuration;
        conditionInput.m_StateTime = output.m_Left.m_StateNormalizedTime;
        conditionInput.m_StatePreviousTime = output.m_Left.m_StatePreviousNormalizedTime;
        const bool inTransition = memory.m_InTransition;
        // An atomic transition runs to its end without any candidate being tested.
        const bool atomic = inTransition && running != nullptr && running->m_Atomic;
        const bool runningIsStateTransition = memory.m_TransitionId < kAnyStateTransitionBase;
        bool fired = false;
        for (int pass = 0; pass < 2 && !fired && !atomic; ++pass)
        {
            // Transitions from any state are tried before the state's own, and the first in list
            // order that qualifies wins.
            const bool anyPass = pass == 0;
            uint32_t count = anyPass ? stateMachine.m_AnyStateTransitionConstantCount
                                     : current.m_TransitionConstantCount;
            if (inTransition)
            {
                // A running transition can be interrupted only by one ranked ahead of it. If own
                // transition 2 is running, all any-state transitions and own 0 and 1 are tried; if
                // any-state transition 2 is running, any-state 0 and 1 are tried and no own ones.
                // The running transition thus cannot restart itself.
                const uint32_t runningIndex = runningIsStateTransition
                                                  ? memory.m_TransitionId
                                                  : memory.m_TransitionId - kAnyStateTransitionBase;
                if (anyPass)
                    count = runningIsStateTransition ? count : (runningIndex < count ? runningIndex : count);
                else
                    count = runningIsStateTransition ? (runningIndex < count ? runningIndex : count) : 0;
            }
            for (uint32_t t = 0; t < count; ++t)
            {
                const TransitionConstant& candidate = anyPass ? *stateMachine.m_AnyStateTransitionConstantArray[t]
                                                              : *current.m_TransitionConstantArray[t];
                ConditionResult result;
                EvaluateTransitionConditions(candidate, conditionInput, result, valuesConstant);
                if (!result.m_Result)
                    continue;
                // A rejected return to the same state does not end the search; the candidates
                // after it are still tried.
                if (!candidate.m_CanTransitionToSelf && candidate.m_DestinationState == startState)
                    continue;
                memory.m_InTransition = true;
                memory.m_NextStateIndex = candidate.m_DestinationState;
                memory.m_TransitionId = t + (anyPass ? kAnyStateTransitionBase : 0);
                memory.m_TransitionDuration = candidate.m_TransitionDuration;
                memory.m_TransitionOffset = candidate.m_TransitionOffset;
                memory.m_TransitionTime = 0.0f;
                memory.m_InInterruptedTransition = wasInTransition;
                // Hands the starting offset to EvaluateState for the next state, which runs later
                // in this same call. State id 0 is essential, as that is what EvaluateState tests
                // for. The fields are written into the caller's goto record if one was given.
                memory.m_ActiveGotoState = true;
                gotoInfo->m_StateID = 0;
                gotoInfo->m_NormalizedTime = memory.m_TransitionOffset;
                // The remainder is a fraction of the current state, so its duration turns it into
                // seconds: 0.1 of a 2 s state is 0.2 s, which EvaluateState rescales to the next
                // state's duration.
                gotoInfo->m_TimeOffset = result.m_ExitRemainder * memory.m_CurrentStateDuration;
                exitRemainder = result.m_ExitRemainder;
                fired = true;
                break;
            }
        }
    }
    if (!memory.m_InTransition)
        return;

    // m_TransitionDuration is a fraction of the current state's duration. For a transition already
    // running, a 0.1 s step in a 2 s state with a transition duration of 0.25 adds 0.05 / 0.25 =
    // 0.2. A zero duration completes it in a single step.
    const float step = memory.m_TransitionDuration == 0.0f
                           ? 1.0f
                           : (input.m_DeltaTime / OrOne(currentDuration) - exitRemainder) / memory.m_TransitionDuration;
    memory.m_TransitionTime += step;
    const float t = memory.m_TransitionTime;
    output.m_BlendFactor = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);

    const StateConstant& next = *stateMachine.m_StateConstantArray[memory.m_NextStateIndex];
    float nextDuration = 0.0f;
    // This reuses the blend tree workspaces of the first evaluation, which works because the
    // current state's leaves were already copied into m_Left.
    EvaluateState(valuesConstant, next, input, memory, StateOutputReference{&nextDuration, &output.m_Right},
                  workspace, false, clips);
    // A motion set that plays on just one side fades with the transition: at a blend factor of 0.3
    // it gets 0.3 if only the next state has clips and 0.7 if only the current one has. Sets with
    // clips on both sides keep 1, and sets with none keep 0.
    for (uint32_t m = 0; m < autoCount; ++m)
    {
        const bool currentHas = output.m_Left.m_LeafLists[m].m_Count > 0;
        const bool nextHas = output.m_Right.m_LeafLists[m].m_Count > 0;
        if (!currentHas && nextHas)
            autoWeights[m] = output.m_BlendFactor;
        else if (currentHas && !nextHas)
            autoWeights[m] = 1.0f - output.m_BlendFactor;
    }

    if (memory.m_TransitionTime >= 1.0f)
    {
        // Must run before m_TransitionId is reset, and with the state being left, because own
        // transition ids refer to its list. A goto transition yields null and uses up no triggers.
        if (const TransitionConstant* finished = GetTransitionConstant(stateMachine, current, memory.m_TransitionId))
        {
            for (uint32_t c = 0; c < finished->m_ConditionConstantCount; ++c)
            {
                const ConditionConstant& condition = *finished->m_ConditionConstantArray[c];
                const ValueConstant* entry = nullptr;
                if (condition.m_ConditionMode == kConditionIf &&
                    FindParameter(valuesConstant, condition.m_EventID, entry) && entry->m_Type == kTriggerType &&
                    workspace.m_TriggerResetArray != nullptr && entry->m_Index < workspace.m_TriggerResetCount)
                    workspace.m_TriggerResetArray[entry->m_Index] = 1;
            }
        }
        memory.m_InTransition = false;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionId = 0;
        memory.m_TransitionDuration = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_InInterruptedTransition = false;
        // The next state's time and duration become the current ones, so it plays on without a
        // jump. The next evaluation reports it on the left side.
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        // For this step the new state's leaves are still on the right side, so the factor gives
        // that side the full weight.
        output.m_BlendFactor = 1.0f;
    }
}

void EvaluateControllerStateMachines(const AvatarConstant*, const AvatarInput* avatarInput, AvatarOutput*,
                                     AvatarMemory* avatarMemory, AvatarWorkspace* avatarWorkspace,
                                     const ControllerConstant* controller, const ClipTable& clips)
{
    if (controller == nullptr)
        return;
    ControllerMemory& memory = *avatarMemory->m_ControllerMemory;
    ControllerWorkspace& workspace = *avatarWorkspace->m_ControllerWorkspace;
    avatarWorkspace->m_IKOnFeet = false;
    // The flags are shared by all state machines of the controller, so they are cleared once per
    // evaluation and not per machine.
    for (uint32_t i = 0; i < workspace.m_TriggerResetCount; ++i)
        workspace.m_TriggerResetArray[i] = 0;
    for (uint32_t s = 0; s < controller->m_StateMachineCount; ++s)
    {
        // One timing array serves every machine in turn and is zeroed first, so weights from the
        // previous machine's layers do not carry over.
        float* timing = workspace.m_MotionSetTimingWeightArray;
        for (uint32_t m = 0; m < workspace.m_MotionSetTimingWeightCount; ++m)
            timing[m] = 0.0f;
        StateMachineInput input;
        input.m_DeltaTime = avatarInput->m_DeltaTime;
        input.m_Values = memory.m_Values.Get();
        input.m_MotionSetTimingWeightArray = timing;
        for (uint32_t l = 0; l < controller->m_LayerCount; ++l)
        {
            const LayerConstant& layer = *controller->m_LayerArray[l];
            if (layer.m_StateMachineIndex != s || layer.m_StateMachineMotionSetIndex >= workspace.m_MotionSetTimingWeightCount)
                continue;
            // Motion set 0 belongs to the layer that drives the machine: it has full timing weight
            // and supplies the goto request, which is indexed by layer and not by state machine.
            // Layers on other sets influence the duration only if they are marked to affect
            // timing, and then by their layer weight.
            if (layer.m_StateMachineMotionSetIndex == 0)
            {
                timing[0] = 1.0f;
                if (avatarInput->m_GotoStateInfos != nullptr)
                    input.m_GotoStateInfo = avatarInput->m_GotoStateInfos + l;
            }
            else
                timing[layer.m_StateMachineMotionSetIndex] =
                    layer.m_SyncedLayerAffectsTiming ? memory.m_LayerWeights[l] : 0.0f;
        }
        StateMachineWorkspace& machineWorkspace = *workspace.m_StateMachineWorkspace[s];
        machineWorkspace.m_ValuesConstant = controller->m_Values.Get();
        machineWorkspace.m_TriggerResetArray = workspace.m_TriggerResetArray;
        machineWorkspace.m_TriggerResetCount = workspace.m_TriggerResetCount;
        StateMachineOutput& output = *workspace.m_StateMachineOutput[s];
        EvaluateStateMachine(*controller->m_StateMachineArray[s], input, output, *memory.m_StateMachineMemory[s],
                             machineWorkspace, clips);
        avatarWorkspace->m_IKOnFeet = avatarWorkspace->m_IKOnFeet || output.m_Left.m_IKOnFeet ||
                                      output.m_Right.m_IKOnFeet;
    }
    // Clearing waits until every machine has run, so one trigger can drive transitions in several
    // machines during the same evaluation.
    ValueArray* values = memory.m_Values.Get();
    for (uint32_t i = 0; values != nullptr && i < workspace.m_TriggerResetCount && i < values->m_BoolCount; ++i)
        if (workspace.m_TriggerResetArray[i] != 0)
            values->m_BoolValues[i] = 0;
}
} // namespace sarvel

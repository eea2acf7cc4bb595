/*
 * Builds and frees what a controller runs on: the constants that describe it, the memory that
 * holds its current states, weights and values, and the workspace of buffers for blending clips.
 * Constants are linked from the inside out, conditions into transitions, transitions and blend
 * trees into states, states into machines, and CreateControllerConstant comes last because it
 * writes leaf offsets into the finished states. Memory and workspace are sized from the finished
 * constant and store their own counts, so they can be freed without it. Whoever frees them has to
 * pass the allocator that made them.
 */
#include "Runtime/animation/sarvel/controller/Controller.h"

#include <cstring>

namespace sarvel
{
namespace
{
// Items are held by pointer, not copied, so they must live as long as the array. With count 0
// nothing is read from items.
template <class T>
OffsetPtr<T>* NewPointerArray(memory::Allocator& allocator, uint32_t count, T* const* items)
{
    OffsetPtr<T>* array = memory::NewArray<OffsetPtr<T>>(allocator, count, 4);
    for (uint32_t i = 0; i < count; ++i)
        array[i] = items[i];
    return array;
}

// No constructor runs, so T must be a type for which all-zero bytes are a valid value; here these
// are numbers, bools and plain pointers. A count of 0 gives null, which is why the matching frees
// go through FreeIfNotNull.
template <class T>
T* ZeroedArray(memory::Allocator& allocator, uint32_t count, size_t align)
{
    if (count == 0)
        return nullptr;
    T* array = static_cast<T*>(allocator.Allocate(sizeof(T) * count, align));
    std::memset(static_cast<void*>(array), 0, sizeof(T) * count);
    return array;
}

uint32_t BoolParameterCount(const ControllerConstant* controller)
{
    const ValueArrayConstant* values = controller->m_Values.Get();
    return values == nullptr ? 0 : CountValueGroups(*values).bools;
}
} // namespace

// Finds the blend tree that can blend the most clips and returns twice its number. Trees of 3 and
// 5 clips give 10, not 16, because the maximum is taken and not the sum. A controller without
// trees gets 2, so arrays sized by the result are never empty.
uint32_t ComputeBlendedClipCapacity(const ControllerConstant& controller)
{
    uint32_t largest = 0;
    for (uint32_t m = 0; m < controller.m_StateMachineCount; ++m)
    {
        const StateMachineConstant& machine = *controller.m_StateMachineArray[m];
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            const StateConstant& state = *machine.m_StateConstantArray[s];
            for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
            {
                const uint32_t count = GetMaxBlendedClipCount(*state.m_BlendTreeConstantArray[t]);
                largest = count > largest ? count : largest;
            }
        }
    }
    return largest == 0 ? 2 : 2 * largest;
}

// Takes the maximum over all states because CreateStateMachineWorkspace makes one tree workspace
// per motion set, and a tree of any state has to fit in it. Trees of 4 and 7 nodes give 7; a
// machine without trees gives 0.
uint32_t GetStateMachineMaxNodeCount(const StateMachineConstant& stateMachine)
{
    uint32_t largest = 0;
    for (uint32_t s = 0; s < stateMachine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *stateMachine.m_StateConstantArray[s];
        for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
        {
            const uint32_t count = state.m_BlendTreeConstantArray[t]->m_NodeCount;
            largest = count > largest ? count : largest;
        }
    }
    return largest;
}

// Links the parts, then numbers the leaves. This changes the states behind stateMachines, since
// their leaf records receive m_IndexOffset; a state used in two controllers would keep the offsets
// of the one built last.
ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers,
                                             uint32_t stateMachineCount, StateMachineConstant* const* stateMachines,
                                             ValueArrayConstant* values, ValueArray* defaultValues,
                                             memory::Allocator& allocator)
{
    ControllerConstant* controller = memory::New<ControllerConstant>(allocator, 4);
    controller->m_LayerCount = layerCount;
    controller->m_LayerArray = NewPointerArray(allocator, layerCount, layers);
    controller->m_StateMachineCount = stateMachineCount;
    controller->m_StateMachineArray = NewPointerArray(allocator, stateMachineCount, stateMachines);
    controller->m_Values = values;
    controller->m_DefaultValues = defaultValues;
    // One list of evaluated clips over the whole controller: every (layer,
    // state, leaf) gets its own place.
    uint32_t offset = 0;
    for (uint32_t l = 0; l < layerCount; ++l)
    {
        const LayerConstant& layer = *layers[l];
        // The bound alone would also catch 0xFFFFFFFF, the index of a layer without a machine.
        // Such a layer takes no places in the list.
        if (layer.m_StateMachineIndex == 0xFFFFFFFFu || layer.m_StateMachineIndex >= stateMachineCount)
            continue;
        const StateMachineConstant& machine = *stateMachines[layer.m_StateMachineIndex];
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            StateConstant& state = *machine.m_StateConstantArray[s];
            // A state with fewer motion sets than the layer asks for has no leaf record at this
            // index, so reading on would run past its array.
            if (layer.m_StateMachineMotionSetIndex >= state.m_MotionSetCount)
                continue;
            // There is one record per state and motion set, so layers that share a machine keep
            // separate places only if their motion set indices differ.
            LeafInfoConstant& info = state.m_LeafInfoArray[layer.m_StateMachineMotionSetIndex];
            info.m_IndexOffset = offset;
            // States with 3, 2 and 4 leaves get offsets 0, 3 and 5, and the next layer goes on
            // from 9.
            offset += info.m_Count;
        }
    }
    return controller;
}

// m_DefaultWeight is not set here, though CreateControllerMemory reads it as the layer's starting
// weight; a caller that wants a particular weight has to set it before then.
LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator)
{
    LayerConstant* layer = memory::New<LayerConstant>(allocator, 4);
    layer->m_StateMachineIndex = stateMachineIndex;
    layer->m_StateMachineMotionSetIndex = motionSetIndex;
    return layer;
}

// defaultState is an index into states and becomes the current state in CreateStateMachineMemory.
// motionSetCount fixes how many weights, tree inputs and leaf lists are later made for the
// machine, so it has to cover the sets its states use.
StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState,
                                                 TransitionConstant* const* anyStateTransitions,
                                                 uint32_t anyStateCount, uint32_t motionSetCount,
                                                 memory::Allocator& allocator)
{
    StateMachineConstant* machine = memory::New<StateMachineConstant>(allocator, 4);
    machine->m_StateConstantCount = stateCount;
    machine->m_StateConstantArray = NewPointerArray(allocator, stateCount, states);
    machine->m_AnyStateTransitionConstantCount = anyStateCount;
    machine->m_AnyStateTransitionConstantArray = NewPointerArray(allocator, anyStateCount, anyStateTransitions);
    machine->m_DefaultState = defaultState;
    machine->m_MotionSetCount = motionSetCount;
    return machine;
}

// blendTrees has one entry for each motion set, null where the set has no tree. The trees are
// packed without gaps and found through an index array: entries A, null, B give indices 0, -1, 1
// and the two trees A, B.
StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset, BlendTreeConstant* const* blendTrees,
                                   uint32_t motionSetCount, uint32_t nameID, uint32_t pathID, uint32_t tagID,
                                   bool loop, memory::Allocator& allocator)
{
    StateConstant* state = memory::New<StateConstant>(allocator, 4);
    state->m_TransitionConstantCount = transitionCount;
    state->m_TransitionConstantArray = NewPointerArray(allocator, transitionCount, transitions);
    state->m_MotionSetCount = motionSetCount;
    int32_t* indices = memory::NewArray<int32_t>(allocator, motionSetCount, 4);
    LeafInfoConstant* infos = memory::NewArray<LeafInfoConstant>(allocator, motionSetCount, 4);
    uint32_t treeCount = 0;
    for (uint32_t m = 0; m < motionSetCount; ++m)
    {
        if (blendTrees[m] == nullptr)
        {
            // -1 marks the gap. infos[m] keeps what NewArray gave it, and CreateControllerConstant
            // still adds its m_Count to the running offset, so that count has to start at 0.
            indices[m] = -1;
            continue;
        }
        indices[m] = static_cast<int32_t>(treeCount++);
        // The count sizes the array that GetBlendTreeLeafClipIDs fills. m_IndexOffset is left to
        // CreateControllerConstant, which alone knows how many leaves come before this state.
        const uint32_t leaves = GetBlendTreeLeafCount(*blendTrees[m]);
        uint32_t* ids = memory::NewArray<uint32_t>(allocator, leaves, 4);
        GetBlendTreeLeafClipIDs(*blendTrees[m], ids);
        infos[m].m_Count = leaves;
        infos[m].m_IDArray = ids;
    }
    state->m_BlendTreeConstantIndexArray = indices;
    state->m_LeafInfoArray = infos;
    state->m_BlendTreeCount = treeCount;
    OffsetPtr<BlendTreeConstant>* trees = memory::NewArray<OffsetPtr<BlendTreeConstant>>(allocator, treeCount, 4);
    // Walks the sets in the same order as the loop above, so t gives each tree the place its index
    // already names.
    for (uint32_t m = 0, t = 0; m < motionSetCount; ++m)
        if (blendTrees[m] != nullptr)
            trees[t++] = blendTrees[m];
    state->m_BlendTreeConstantArray = trees;
    state->m_NameID = nameID;
    state->m_PathID = pathID;
    state->m_TagID = tagID;
    state->m_Speed = speed;
    state->m_CycleOffset = cycleOffset;
    state->m_IKOnFeet = ikOnFeet;
    state->m_Mirror = mirror;
    state->m_Loop = loop;
    return state;
}

// Conditions keep the given order and have to exist first. The destination is stored as an index,
// so a transition can be made before the state it leads to, and states can lead to each other in a
// circle.
TransitionConstant* CreateTransitionConstant(ConditionConstant* const* conditions, uint32_t conditionCount,
                                             uint32_t destinationState, float duration, float offset, bool atomic,
                                             uint32_t id, uint32_t userID, memory::Allocator& allocator)
{
    TransitionConstant* transition = memory::New<TransitionConstant>(allocator, 4);
    transition->m_ConditionConstantCount = conditionCount;
    transition->m_ConditionConstantArray = NewPointerArray(allocator, conditionCount, conditions);
    transition->m_DestinationState = destinationState;
    transition->m_ID = id;
    transition->m_UserID = userID;
    transition->m_TransitionDuration = duration;
    transition->m_TransitionOffset = offset;
    transition->m_Atomic = atomic;
    return transition;
}

ConditionConstant* CreateConditionConstant(uint32_t mode, uint32_t eventID, float threshold, float exitTime,
                                           memory::Allocator& allocator)
{
    ConditionConstant* condition = memory::New<ConditionConstant>(allocator, 4);
    condition->m_ConditionMode = mode;
    condition->m_EventID = eventID;
    condition->m_EventThreshold = threshold;
    condition->m_ExitTime = exitTime;
    return condition;
}

// Starts in the default state with each motion set weight at 0. A machine without motion sets gets
// a null weight array.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant* stateMachine, memory::Allocator& allocator)
{
    StateMachineMemory* memory = memory::New<StateMachineMemory>(allocator, 4);
    memory->m_CurrentStateIndex = stateMachine->m_DefaultState;
    memory->m_MotionSetCount = stateMachine->m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray = ZeroedArray<float>(allocator, stateMachine->m_MotionSetCount, 4);
    return memory;
}

// Accepts null. The weight array goes first because its pointer lives inside the memory being
// released.
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    memory::FreeIfNotNull(memory->m_MotionSetAutoWeightArray.Get(), allocator);
    allocator.Deallocate(memory);
}

// avatar may be null, and then no motion or pose buffers are made. animationSetValues may be null,
// and then the layers get no value arrays or masks.
ControllerMemory* CreateControllerMemory(const ControllerConstant* controller, const AvatarConstant* avatar,
                                         const ValueArrayConstant* animationSetValues, memory::Allocator& allocator)
{
    ControllerMemory* memory = memory::New<ControllerMemory>(allocator, 4);
    memory->m_StateMachineCount = controller->m_StateMachineCount;
    OffsetPtr<StateMachineMemory>* machines =
        memory::NewArray<OffsetPtr<StateMachineMemory>>(allocator, controller->m_StateMachineCount, 4);
    for (uint32_t m = 0; m < controller->m_StateMachineCount; ++m)
        machines[m] = CreateStateMachineMemory(controller->m_StateMachineArray[m].Get(), allocator);
    memory->m_StateMachineMemory = machines;
    memory->m_LayerCount = controller->m_LayerCount;
    BlendingState* blending = memory::NewArray<BlendingState>(allocator, controller->m_LayerCount, 4);
    float* weights = ZeroedArray<float>(allocator, controller->m_LayerCount, 4);
    memory->m_InteruptedTransitionsBlendingStateArray = blending;
    memory->m_LayerWeights = weights;
    // The array takes its layout from the controller's value list. Defaults are optional; without
    // them the values stay as CreateValueArray made them.
    if (const ValueArrayConstant* values = controller->m_Values.Get())
    {
        ValueArray* current = CreateValueArray(values, allocator);
        if (const ValueArray* defaults = controller->m_DefaultValues.Get())
            CopyValueArray(defaults, current);
        memory->m_Values = current;
    }
    // The same two tests choose the buffers in CreateControllerWorkspace; change them together, so
    // that both sides have motion and pose buffers for the same avatars. A root motion bone index
    // of -1 means none.
    const bool human = avatar != nullptr && avatar->IsHuman();
    const bool rootMotion = avatar != nullptr && avatar->m_RootMotionBoneIndex != -1;
    for (uint32_t l = 0; l < controller->m_LayerCount; ++l)
    {
        weights[l] = controller->m_LayerArray[l]->m_DefaultWeight;
        if (animationSetValues != nullptr)
        {
            blending[l].m_DynamicValuesBlending = CreateValueArray(animationSetValues, allocator);
            blending[l].m_DynamicValuesBlendingMask = CreateValueArrayMask(animationSetValues, allocator);
        }
        // A generic avatar with a root motion bone needs motion but no human pose; a human needs
        // both.
        if (human || rootMotion)
            blending[l].m_MotionBlending = memory::New<MotionOutput>(allocator, 16);
        if (human)
            blending[l].m_HumanPoseBlending = memory::New<HumanPose>(allocator, 16);
    }
    return memory;
}

// Uses the counts kept in the memory, so the controller constant may already be gone. What each
// layer and machine owns is freed before the arrays that lead to it, because the pointers are read
// from those arrays.
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t l = 0; l < memory->m_LayerCount; ++l)
    {
        BlendingState& blending = memory->m_InteruptedTransitionsBlendingStateArray[l];
        DestroyValueArray(blending.m_DynamicValuesBlending.Get(), allocator);
        DestroyValueArrayMask(blending.m_DynamicValuesBlendingMask.Get(), allocator);
        memory::FreeIfNotNull(blending.m_MotionBlending.Get(), allocator);
        memory::FreeIfNotNull(blending.m_HumanPoseBlending.Get(), allocator);
    }
    DestroyValueArray(memory->m_Values.Get(), allocator);
    memory::FreeIfNotNull(memory->m_LayerWeights.Get(), allocator);
    memory::FreeIfNotNull(memory->m_InteruptedTransitionsBlendingStateArray.Get(), allocator);
    for (uint32_t m = 0; m < memory->m_StateMachineCount; ++m)
        DestroyStateMachineMemory(memory->m_StateMachineMemory[m].Get(), allocator);
    memory::FreeIfNotNull(memory->m_StateMachineMemory.Get(), allocator);
    allocator.Deallocate(memory);
}

// Each motion set gets its own input, output and tree workspace, so one set's evaluation doesn't
// overwrite another's. capacity sizes the outputs, the largest node count the tree workspaces.
// With no motion sets the three arrays are null and the loop doesn't run.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant* stateMachine, uint32_t capacity,
                                                   memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = memory::New<StateMachineWorkspace>(allocator, 4);
    const uint32_t sets = stateMachine->m_MotionSetCount;
    const uint32_t nodes = GetStateMachineMaxNodeCount(*stateMachine);
    workspace->m_MotionSetCount = sets;
    workspace->m_BlendTreeInputArray = ZeroedArray<BlendTreeInput*>(allocator, sets, alignof(void*));
    workspace->m_BlendTreeOutputArray = ZeroedArray<BlendTreeOutput*>(allocator, sets, alignof(void*));
    workspace->m_BlendTreeWorkspaceArray = ZeroedArray<BlendTreeWorkspace*>(allocator, sets, alignof(void*));
    for (uint32_t m = 0; m < sets; ++m)
    {
        workspace->m_BlendTreeInputArray[m] = CreateBlendTreeInput(allocator);
        workspace->m_BlendTreeOutputArray[m] = CreateBlendTreeOutput(capacity, allocator);
        workspace->m_BlendTreeWorkspaceArray[m] = CreateBlendTreeWorkspace(nodes, allocator);
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t m = 0; m < workspace->m_MotionSetCount; ++m)
    {
        DestroyBlendTreeInput(workspace->m_BlendTreeInputArray[m], allocator);
        DestroyBlendTreeOutput(workspace->m_BlendTreeOutputArray[m], allocator);
        DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaceArray[m], allocator);
    }
    memory::FreeIfNotNull(workspace->m_BlendTreeInputArray, allocator);
    memory::FreeIfNotNull(workspace->m_BlendTreeOutputArray, allocator);
    memory::FreeIfNotNull(workspace->m_BlendTreeWorkspaceArray, allocator);
    allocator.Deallocate(workspace);
}

namespace
{
// All five arrays of a list get the same capacity, so one index can address the same leaf in each.
void CreateStateOutput(StateOutput& output, uint32_t sets, uint32_t capacity, memory::Allocator& allocator)
{
    output.m_LeafLists = memory::NewArray<StateLeafList>(allocator, sets, alignof(void*));
    for (uint32_t m = 0; m < sets; ++m)
    {
        StateLeafList& list = output.m_LeafLists[m];
        list.m_ClipIndex = ZeroedArray<int32_t>(allocator, capacity, 4);
        list.m_Weight = ZeroedArray<float>(allocator, capacity, 4);
        list.m_Reverse = ZeroedArray<bool>(allocator, capacity, 1);
        list.m_Mirror = ZeroedArray<bool>(allocator, capacity, 1);
        list.m_CycleOffset = ZeroedArray<float>(allocator, capacity, 4);
    }
}

// output is a member of StateMachineOutput, so only what it points to is freed. sets must be the
// number used at creation: a smaller one would leave arrays behind, a larger one would read past
// the lists.
void DestroyStateOutput(StateOutput& output, uint32_t sets, memory::Allocator& allocator)
{
    if (output.m_LeafLists == nullptr)
        return;
    for (uint32_t m = 0; m < sets; ++m)
    {
        StateLeafList& list = output.m_LeafLists[m];
        memory::FreeIfNotNull(list.m_ClipIndex, allocator);
        memory::FreeIfNotNull(list.m_Weight, allocator);
        memory::FreeIfNotNull(list.m_Reverse, allocator);
        memory::FreeIfNotNull(list.m_Mirror, allocator);
        memory::FreeIfNotNull(list.m_CycleOffset, allocator);
    }
    allocator.Deallocate(output.m_LeafLists);
}
} // namespace

// Left and right are sized alike, so either side can hold a full list for each motion set.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant* stateMachine, uint32_t capacity,
                                             memory::Allocator& allocator)
{
    StateMachineOutput* output = memory::New<StateMachineOutput>(allocator, 4);
    output->m_MotionSetCount = stateMachine->m_MotionSetCount;
    CreateStateOutput(output->m_Left, output->m_MotionSetCount, capacity, allocator);
    CreateStateOutput(output->m_Right, output->m_MotionSetCount, capacity, allocator);
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyStateOutput(output->m_Left, output->m_MotionSetCount, allocator);
    DestroyStateOutput(output->m_Right, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}

// The two flags decide whether the motion and pose arrays exist at all. The m_Values slots start
// null: CreateControllerWorkspace fills them if there are animation values, and
// DestroyClipEvaluationBuffers frees them, so the buffers own what is put there.
ClipEvaluationBuffers* CreateClipEvaluationBuffers(uint32_t capacity, bool withMotion, bool withHumanPose,
                                                   memory::Allocator& allocator)
{
    ClipEvaluationBuffers* buffers = memory::New<ClipEvaluationBuffers>(allocator, alignof(void*));
    buffers->m_Capacity = capacity;
    buffers->m_Values = ZeroedArray<ValueArray*>(allocator, capacity, alignof(void*));
    buffers->m_Weights = ZeroedArray<float>(allocator, capacity, 4);
    if (withMotion)
    {
        buffers->m_MotionOutputs = ZeroedArray<MotionOutput*>(allocator, capacity, alignof(void*));
        for (uint32_t i = 0; i < capacity; ++i)
            buffers->m_MotionOutputs[i] = memory::New<MotionOutput>(allocator, 16);
    }
    if (withHumanPose)
    {
        buffers->m_HumanPoses = ZeroedArray<HumanPose*>(allocator, capacity, alignof(void*));
        for (uint32_t i = 0; i < capacity; ++i)
            buffers->m_HumanPoses[i] = memory::New<HumanPose>(allocator, 16);
    }
    return buffers;
}

void DestroyClipEvaluationBuffers(ClipEvaluationBuffers* buffers, memory::Allocator& allocator)
{
    if (buffers == nullptr)
        return;
    for (uint32_t i = 0; i < buffers->m_Capacity; ++i)
    {
        if (buffers->m_Values != nullptr)
            DestroyValueArray(buffers->m_Values[i], allocator);
        // The whole array is absent when motion was not asked for, so it is tested before its slot
        // is read; the same goes for poses.
        if (buffers->m_MotionOutputs != nullptr)
            memory::FreeIfNotNull(buffers->m_MotionOutputs[i], allocator);
        if (buffers->m_HumanPoses != nullptr)
            memory::FreeIfNotNull(buffers->m_HumanPoses[i], allocator);
    }
    memory::FreeIfNotNull(buffers->m_Values, allocator);
    memory::FreeIfNotNull(buffers->m_MotionOutputs, allocator);
    memory::FreeIfNotNull(buffers->m_HumanPoses, allocator);
    memory::FreeIfNotNull(buffers->m_Weights, allocator);
    allocator.Deallocate(buffers);
}

EvaluatedClip* CreateEvaluatedClips(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    return memory::NewArray<EvaluatedClip>(allocator, count, alignment);
}

// One capacity sizes the leaf lists, the tree outputs and the clip buffers alike;
// ComputeBlendedClipCapacity yields such a number. avatar and animationSetValues may be null,
// which leaves out the buffers that depend on them.
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant* controller, const AvatarConstant* avatar,
                                               uint32_t capacity, const ValueArrayConstant* animationSetValues,
                                               memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = memory::New<ControllerWorkspace>(allocator, alignof(void*));
    const uint32_t machines = controller->m_StateMachineCount;
    workspace->m_StateMachineCount = machines;
    workspace->m_StateMachineWorkspace = ZeroedArray<StateMachineWorkspace*>(allocator, machines, alignof(void*));
    workspace->m_StateMachineOutput = ZeroedArray<StateMachineOutput*>(allocator, machines, alignof(void*));
    uint32_t largestSets = 0;
    for (uint32_t m = 0; m < machines; ++m)
    {
        const StateMachineConstant* machine = controller->m_StateMachineArray[m].Get();
        workspace->m_StateMachineOutput[m] = CreateStateMachineOutput(machine, capacity, allocator);
        workspace->m_StateMachineWorkspace[m] = CreateStateMachineWorkspace(machine, capacity, allocator);
        // The timing weights are one array for all machines, so the largest motion set count
        // decides: machines with 1 and 3 sets get 3 entries.
        largestSets = machine->m_MotionSetCount > largestSets ? machine->m_MotionSetCount : largestSets;
    }
    workspace->m_MotionSetTimingWeightCount = largestSets;
    workspace->m_MotionSetTimingWeightArray = ZeroedArray<float>(allocator, largestSets, 4);
    const bool human = avatar != nullptr && avatar->IsHuman();
    const bool withMotion = human || (avatar != nullptr && avatar->m_RootMotionBoneIndex != -1);
    workspace->m_ClipEvaluationBuffers = CreateClipEvaluationBuffers(capacity, withMotion, human, allocator);
    if (animationSetValues != nullptr)
    {
        // Fills the slots CreateClipEvaluationBuffers left null. These arrays and the masks below
        // all come from the same value list, so they share one layout.
        for (uint32_t i = 0; i < capacity; ++i)
            workspace->m_ClipEvaluationBuffers->m_Values[i] = CreateValueArray(animationSetValues, allocator);
        workspace->m_LayerValues = CreateValueArray(animationSetValues, allocator);
        workspace->m_StartValues = CreateValueArray(animationSetValues, allocator);
        workspace->m_StopValues = CreateValueArray(animationSetValues, allocator);
        workspace->m_ClipMask = CreateValueArrayMask(animationSetValues, allocator);
        workspace->m_LayerMask = CreateValueArrayMask(animationSetValues, allocator);
        workspace->m_UnwrittenMask = CreateValueArrayMask(animationSetValues, allocator);
    }
    // There is one layer motion and one layer pose for the whole controller, so layers have to use
    // them in turn.
    if (withMotion)
        workspace->m_LayerMotion = memory::New<MotionOutput>(allocator, 16);
    if (human)
        workspace->m_LayerHumanPose = memory::New<HumanPose>(allocator, 16);
    // Unlike the clip buffers, this list has room for a full capacity per layer: 3 layers with
    // capacity 10 give 30 entries.
    workspace->m_EvaluatedClipCount = controller->m_LayerCount * capacity;
    workspace->m_EvaluatedClips = CreateEvaluatedClips(allocator, workspace->m_EvaluatedClipCount, 4);
    workspace->m_TriggerResetCount = BoolParameterCount(controller);
    workspace->m_TriggerResetArray = ZeroedArray<uint8_t>(allocator, workspace->m_TriggerResetCount, 1);
    return workspace;
}

// Releases in roughly the reverse order of creation. DestroyClipEvaluationBuffers also frees the
// value arrays placed in its slots, so they must not be freed here as well.
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    memory::FreeIfNotNull(workspace->m_TriggerResetArray, allocator);
    memory::FreeIfNotNull(workspace->m_EvaluatedClips, allocator);
    memory::FreeIfNotNull(workspace->m_LayerHumanPose, allocator);
    memory::FreeIfNotNull(workspace->m_LayerMotion, allocator);
    DestroyValueArrayMask(workspace->m_UnwrittenMask, allocator);
    DestroyValueArrayMask(workspace->m_LayerMask, allocator);
    DestroyValueArrayMask(workspace->m_ClipMask, allocator);
    DestroyValueArray(workspace->m_StopValues, allocator);
    DestroyValueArray(workspace->m_StartValues, allocator);
    DestroyValueArray(workspace->m_LayerValues, allocator);
    DestroyClipEvaluationBuffers(workspace->m_ClipEvaluationBuffers, allocator);
    memory::FreeIfNotNull(workspace->m_MotionSetTimingWeightArray, allocator);
    for (uint32_t m = 0; m < workspace->m_StateMachineCount; ++m)
    {
        DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspace[m], allocator);
        DestroyStateMachineOutput(workspace->m_StateMachineOutput[m], allocator);
    }
    memory::FreeIfNotNull(workspace->m_StateMachineWorkspace, allocator);
    memory::FreeIfNotNull(workspace->m_StateMachineOutput, allocator);
    allocator.Deallocate(workspace);
}
} // namespace sarvel

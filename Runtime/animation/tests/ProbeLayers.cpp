// The layer pass over the test controller's timeline: its state machines
// pick the leaves, and every leaf plays one of the test clips (even leaf
// numbers "walk", odd "offset") into a set of float values, value i
// driven by curve i of the clip where it has one. Layer 1 keeps only the
// even values and layer 2 is played additive. Per step, one line per
// layer with what the state machines chose (interrupted, in transition,
// blend factor, auto weight and each state's time, previous time and
// leaves as clip, weight, reverse, cycle offset, mirror), one line per evaluated
// clip record, and one line of the output values.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/layers/LayerEvaluation.h"
#include "Runtime/animation/sarvel/names/NameID.h"
#include "Runtime/animation/sarvel/statemachine/StateMachine.h"
#include "Runtime/animation/sarvel/values/ValueArray.h"

namespace probe
{
using namespace sarvel;

namespace
{
// Plays a timeline of parameter changes and state jumps through a controller and prints what the
// state machines and the layers made of it. The setup builds a uniform set of float values, one
// clip entry per leaf and the records both passes share. Each timeline entry then sets parameters,
// arms a jump if there is one, steps the state machines, prints the layer lines, runs the layer
// pass and prints clip records and values. The records carry over from step to step, so a step's
// output depends on the entries before it.
constexpr uint32_t kValueCount = 12;

// The leaf count comes before the leaves because the row has no fixed length: each leaf adds five
// fields. A state with two leaves takes 2 + 1 + 2 * 5 = 13 fields, and a reader needs the count to
// find where the right state begins. The two times belong to the state, while set picks which of
// its leaf lists is printed.
void PrintState(const StateOutput& state, uint32_t set)
{
    PrintFloat(state.m_StateNormalizedTime);
    PrintFloat(state.m_StatePreviousNormalizedTime);
    const StateLeafList& leaves = state.m_LeafLists[set];
    std::printf(",%u", leaves.m_Count);
    for (uint32_t k = 0; k < leaves.m_Count; ++k)
    {
        std::printf(",%d", leaves.m_ClipIndex[k]);
        PrintFloat(leaves.m_Weight[k]);
        std::printf(",%d", leaves.m_Reverse[k] ? 1 : 0);
        PrintFloat(leaves.m_CycleOffset[k]);
        std::printf(",%d", leaves.m_Mirror[k] ? 1 : 0);
    }
}

} // namespace

// Looks up each key by its name ID and writes the value into the array for the parameter's type.
// Parameters not named in the set keep their present value.
void SetParameters(const ValueArrayConstant& constant, ValueArray& values, const nlohmann::json& set)
{
    for (const auto& item : set.items())
    {
        const int32_t index = FindValueIndex(&constant, NameID(item.key().c_str()));
        // A name the controller has no parameter for is skipped silently, so a misspelt key in the
        // timeline changes nothing.
        if (index < 0)
            continue;
        // m_Index is a slot within the array of the entry's own type, not the position found
        // above, so the two must not be swapped.
        const ValueConstant& entry = constant.m_ValueArray[index];
        if (entry.m_Type == kFloatType)
            values.m_FloatValues[entry.m_Index] = item.value().get<float>();
        else if (entry.m_Type == kIntType)
            values.m_IntValues[entry.m_Index] = item.value().get<int32_t>();
        else
            values.m_BoolValues[entry.m_Index] = item.value().get<bool>() ? 1 : 0;
    }
}

// Must run between the two passes of a step, as it reads the state machine output and the layer
// weights as they stand at that moment.
void PrintLayerLines(int step, const ControllerConstant& controller, const ControllerMemory& memory,
                     const ControllerWorkspace& workspace)
{
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *controller.m_LayerArray[l];
        // Memory and output are found through the layer's state machine index, not through l.
        // Layers may name the same state machine, and then their lines differ in the motion set,
        // which selects the auto weight and the leaf lists.
        const StateMachineMemory& m = *memory.m_StateMachineMemory[layer.m_StateMachineIndex];
        const StateMachineOutput& out = *workspace.m_StateMachineOutput[layer.m_StateMachineIndex];
        const uint32_t set = layer.m_StateMachineMotionSetIndex;
        std::printf("layer,%d,%u,%d,%d", step, l, m.m_InInterruptedTransition ? 1 : 0, m.m_InTransition ? 1 : 0);
        PrintFloat(out.m_BlendFactor);
        PrintFloat(m.m_MotionSetAutoWeightArray[set]);
        PrintFloat(memory.m_LayerWeights[l]);
        PrintState(out.m_Left, set);
        PrintState(out.m_Right, set);
        std::printf("\n");
    }
}

int ProbeLayers()
{
    const nlohmann::json source = ReadJson("controller.json");
    Image controllerImage, walkImage, offsetImage;
    const ControllerConstant* controller = LoadValid("controller.controller", controllerImage, ValidateController);
    const ClipMuscleConstant* walk = LoadValid("clip-walk.clip", walkImage, ValidateClip);
    const ClipMuscleConstant* offset = LoadValid("clip-offset.clip", offsetImage, ValidateClip);
    if (controller == nullptr || walk == nullptr || offset == nullptr)
        return 1;
    // The probe plays the last layer additive; the image is its own copy.
    const uint32_t layerCount = controller->m_LayerCount;
    const_cast<LayerConstant&>(*controller->m_LayerArray[layerCount - 1]).m_LayerBlendingMode = 1;

    memory::SarvelAllocator allocator(kMemAnimation);
    ValueArrayConstant* setValues = CreateUniformValueArrayConstant(kFloatType, kValueCount, allocator);
    ValueArray* defaults = CreateValueArray(setValues, allocator);
    // The defaults climb from -0.3 at value 0 through 0 at value 3 to 0.8 at value 11, so a value
    // left at its default can be told by its index.
    for (uint32_t i = 0; i < kValueCount; ++i)
        defaults->m_FloatValues[i] = 0.1f * static_cast<float>(i) - 0.3f;

    const std::vector<uint32_t> leafIDs = sarvel_rig::LeafClipIDs(*controller);
    // Only the number of IDs is used: entry k of the clip table stands for leaf clip number k.
    const uint32_t clipCount = static_cast<uint32_t>(leafIDs.size());
    std::vector<SetClipEntry> clips(clipCount);
    std::vector<std::vector<int16_t>> tables(clipCount);
    std::vector<ClipMemory*> memories(clipCount);
    for (uint32_t k = 0; k < clipCount; ++k)
    {
        const ClipMuscleConstant* clip = k % 2 == 0 ? walk : offset;
        const uint32_t curves = GetClipCurveCount(*clip);
        // For a clip with 5 curves, values 0 to 4 map to curves 0 to 4 and values 5 to 11 get -1,
        // meaning no curve drives them.
        for (uint32_t i = 0; i < kValueCount; ++i)
            tables[k].push_back(i < curves ? static_cast<int16_t>(i) : int16_t(-1));
        clips[k].m_Clip = clip;
        clips[k].m_ClipIndex = k;
        clips[k].m_EvaluatedCurveCount = curves;
        // The pointer is taken once the inner vector is full, and the outer one got its size up
        // front. Growing either later could leave this pointer dangling.
        clips[k].m_FloatIndices = tables[k].data();
        memories[k] = CreateClipMemory(clip->m_Clip.Get(), curves, allocator);
    }
    ClipTable table;
    // The table views the clips vector as bytes with a stride instead of copying it, so clips must
    // not be resized from here on.
    table.m_Entries = reinterpret_cast<const uint8_t*>(clips.data());
    table.m_EntryStride = sizeof(SetClipEntry);
    table.m_Count = clipCount;

    ValueArrayMask* evenMask = CreateValueArrayMask(setValues, allocator);
    for (uint32_t i = 0; i < kValueCount; ++i)
        evenMask->m_FloatValues[i] = i % 2 == 0 ? 1 : 0;
    std::vector<ValueArrayMask*> layerMasks(layerCount, nullptr);
    // The other layers keep a null mask, and a controller with a single layer uses no mask at all.
    if (layerCount > 1)
        layerMasks[1] = evenMask;

    AvatarConstant* avatar = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), allocator);
    const sarvel_rig::EvaluationRecords r = sarvel_rig::BindEvaluation(avatar, controller, setValues, true, allocator);
    AvatarMemory* avatarMemory = r.memory;
    AvatarInput* input = r.input;
    AvatarWorkspace* workspace = r.workspace;
    AvatarOutput* output = r.output;
    ValueArray* outputValues = output->m_DynamicValuesOutput;
    ControllerMemory* controllerMemory = r.controllerMemory;
    ClipOutput* clipOutput = CreateClipOutput(kValueCount, allocator);

    // This record and the caches hold bare pointers into local vectors, which therefore have to
    // outlive the timeline loop.
    LayerEvaluationConstant constant;
    constant.m_Values = setValues;
    constant.m_DefaultValues = defaults;
    constant.m_Avatar = avatar;
    constant.m_Controller = controller;
    constant.m_ClipCount = clipCount;
    constant.m_Clips = clips.data();
    constant.m_LayerMasks = layerMasks.data();
    ClipCaches caches;
    caches.m_Count = clipCount;
    caches.m_Memories = memories.data();
    caches.m_Output = clipOutput;

    const ValueArrayConstant& parameters = *controller->m_Values;
    ControllerWorkspace& cw = *workspace->m_ControllerWorkspace;
    int step = 0;
    for (const nlohmann::json& entry : source.at("timeline"))
    {
        // Parameters and jumps go in before the state machines are stepped, so they take effect in
        // the same step's evaluation.
        if (entry.contains("set"))
            SetParameters(parameters, *controllerMemory->m_Values, entry.at("set"));
        if (entry.contains("goto"))
        {
            const nlohmann::json& jump = entry.at("goto");
            const uint32_t layer = jump.at("layer").get<uint32_t>();
            GotoStateInfo& info = input->m_GotoStateInfos[layer];
            // The temporary string lives until the end of this statement, so its characters are
            // still there while the ID is made.
            info.m_StateID = NameID(jump.at("state").get<std::string>().c_str());
            info.m_NormalizedTime = jump.at("normalizedTime").get<float>();
            info.m_TransitionDuration = jump.at("duration").get<float>();
            info.m_TransitionTime = jump.at("transitionTime").get<float>();
            // The jump's details are stored per layer, but the flag that arms it sits in the
            // memory of the state machine that layer uses.
            controllerMemory->m_StateMachineMemory[controller->m_LayerArray[layer]->m_StateMachineIndex]
                ->m_ActiveGotoState = true;
        }
        input->m_DeltaTime = entry.at("dt").get<float>();
        // The state machines get the clips through table and the layer pass gets them through
        // constant. Both view the same entries, so a clip index means the same clip in both.
        EvaluateControllerStateMachines(avatar, input, output, avatarMemory, workspace, controller, table);
        // What the layers start from, before the layer pass saves this frame.
        PrintLayerLines(step, *controller, *controllerMemory, cw);
        EvaluateControllerLayers(constant, input, output, avatarMemory, workspace, caches);
        // This r hides the record bundle of the same name, whose members were copied to locals
        // before the loop.
        for (uint32_t r = 0; r < cw.m_EvaluatedClipCount; ++r)
        {
            const EvaluatedClip& record = cw.m_EvaluatedClips[r];
            std::printf("record,%d,%d,%d", step, record.m_ClipIndex, record.m_LayerIndex);
            PrintFloat(record.m_Weight);
            PrintFloat(record.m_PreviousTime);
            PrintFloat(record.m_Time);
            std::printf("\n");
        }
        std::printf("values,%d", step);
        for (uint32_t i = 0; i < kValueCount; ++i)
            PrintFloat(outputValues->m_FloatValues[i]);
        std::printf("\n");
        ++step;
    }
    return 0;
}
} // namespace probe

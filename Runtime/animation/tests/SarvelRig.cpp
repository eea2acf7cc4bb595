/*
 * Sets up the records a controller needs so that its state machines can be stepped without a full
 * animator, and reads image files into aligned memory. ControllerRig builds its clip table first,
 * then an avatar without skeletons, and has BindEvaluation create and link the records in its own
 * allocator. After that a caller changes parameters, directly or through DriveParameters, and
 * calls Step, which evaluates the state machines on those same records.
 */
#include "Runtime/animation/tests/SarvelRig.h"

#include "Runtime/animation/sarvel/statemachine/StateMachine.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace sarvel_rig
{
using namespace sarvel;

void ClipLengths::Build(const std::vector<float>& lengths)
{
    clips.clear();
    pointers.clear();
    for (float length : lengths)
    {
        clips.push_back(std::make_unique<ClipMuscleConstant>());
        clips.back()->m_StopTime = length;
        pointers.push_back(clips.back().get());
    }
    // Set only after the loop, since push_back can move the pointer array. The table refers to
    // that array and does not own it, so it is valid until the next Build.
    table.m_Entries = reinterpret_cast<const uint8_t*>(pointers.data());
    // Entries are pointers to clips, not the clips themselves, so the stride is a pointer's size.
    table.m_EntryStride = sizeof(void*);
    table.m_Count = static_cast<uint32_t>(pointers.size());
}

std::vector<uint32_t> LeafClipIDs(const ControllerConstant& controller)
{
    std::vector<uint32_t> ids;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *controller.m_LayerArray[l];
        // This index means the layer has no state machine to look up, so it adds no leaves.
        if (layer.m_StateMachineIndex == 0xFFFFFFFFu)
            continue;
        const StateMachineConstant& machine = *controller.m_StateMachineArray[layer.m_StateMachineIndex];
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            // The layer's motion set index picks its own leaf info in each state, so layers that
            // share a machine can still add different leaves.
            const LeafInfoConstant& info =
                machine.m_StateConstantArray[s]->m_LeafInfoArray[layer.m_StateMachineMotionSetIndex];
            // Leaves can arrive in any order: offset 3 with count 2 grows the list to 5, and
            // numbers not yet filled stay 0.
            if (ids.size() < info.m_IndexOffset + info.m_Count)
                ids.resize(info.m_IndexOffset + info.m_Count, 0);
            for (uint32_t k = 0; k < info.m_Count; ++k)
                ids[info.m_IndexOffset + k] = info.m_IDArray[k];
        }
    }
    return ids;
}

EvaluationRecords BindEvaluation(const AvatarConstant* avatar, const ControllerConstant* controller,
                                 const ValueArrayConstant* setValues, bool hasTransformHierarchy,
                                 memory::Allocator& allocator)
{
    EvaluationRecords r;
    r.memory = CreateAvatarMemory(avatar, allocator);
    r.input = CreateAvatarInput(avatar, allocator);
    r.workspace = CreateAvatarWorkspace(avatar, allocator);
    r.output = CreateAvatarOutput(avatar, hasTransformHierarchy, allocator);
    r.controllerMemory = CreateControllerMemory(controller, avatar, setValues, allocator);
    // The controller's memory and workspace are reached through the avatar's records, so both
    // links must be in place before an evaluation.
    r.memory->m_ControllerMemory = r.controllerMemory;
    r.workspace->m_ControllerWorkspace = CreateControllerWorkspace(
        controller, avatar, ComputeBlendedClipCapacity(*controller), setValues, allocator);
    if (setValues != nullptr)
        r.output->m_DynamicValuesOutput = CreateValueArray(setValues, allocator);
    // One record per layer, since jumps are requested layer by layer.
    r.input->m_GotoStateInfos = memory::NewArray<GotoStateInfo>(allocator, controller->m_LayerCount, 4);
    return r;
}

// The controller is kept by pointer and must outlive the rig.
ControllerRig::ControllerRig(const ControllerConstant* controller, const std::vector<float>& lengths)
    : m_Controller(controller)
{
    m_Clips.Build(lengths);
    m_Avatar = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), m_Allocator);
    const EvaluationRecords r = BindEvaluation(m_Avatar, controller, nullptr, true, m_Allocator);
    m_AvatarMemory = r.memory;
    m_AvatarInput = r.input;
    m_AvatarWorkspace = r.workspace;
    m_AvatarOutput = r.output;
    m_Memory = r.controllerMemory;
}

void ControllerRig::Step(float deltaTime)
{
    m_AvatarInput->m_DeltaTime = deltaTime;
    EvaluateControllerStateMachines(m_Avatar, m_AvatarInput, m_AvatarOutput, m_AvatarMemory, m_AvatarWorkspace,
                                    m_Controller, m_Clips.table);
}

void ControllerRig::DriveParameters(int step, int seed)
{
    const ValueArrayConstant& constant = *m_Controller->m_Values;
    ValueArray& values = *m_Memory->m_Values;
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const ValueConstant& entry = constant.m_ValueArray[i];
        // Seed and parameter index shift the phase, so parameters do not change in step: step 44,
        // seed 1 and index 1 give 44 + 17 + 29 = 90.
        const int phase = step + 17 * seed + 29 * static_cast<int>(i);
        // An entry whose index lies outside its value array is skipped. The sine stays within -1.5
        // to 1.5 and repeats after about 314 steps.
        if (entry.m_Type == kFloatType && entry.m_Index < values.m_FloatCount)
            values.m_FloatValues[entry.m_Index] = 1.5f * std::sin(0.02f * static_cast<float>(phase));
        else if (entry.m_Type == kIntType && entry.m_Index < values.m_IntCount)
            values.m_IntValues[entry.m_Index] = (phase / 40) % 4 - 1;
        else if (entry.m_Type == kBoolType && entry.m_Index < values.m_BoolCount)
            values.m_BoolValues[entry.m_Index] = static_cast<uint8_t>((phase / 25) % 2);
        else if (entry.m_Type == kTriggerType && entry.m_Index < values.m_BoolCount && phase % 90 == 0)
            values.m_BoolValues[entry.m_Index] = 1;
    }
}

Image::~Image()
{
    VELTO_FREE(kMemAnimation, data);
}

bool Image::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
    {
        ErrorString("cannot read " + path);
        return false;
    }
    // The stream was opened at its end, so this position is the file's size.
    const std::streamoff end = in.tellg();
    std::vector<char> bytes(static_cast<size_t>(end));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read also fails the stream. Assign has not run yet, so the image keeps its earlier
    // contents.
    if (!in)
    {
        ErrorString("cannot read " + path);
        return false;
    }
    Assign(bytes.data(), bytes.size());
    return true;
}

void Image::Assign(const void* bytes, size_t count)
{
    // The old block goes first, so bytes must not point into this image's own data.
    VELTO_FREE(kMemAnimation, data);
    size = count;
    // The 16 extra bytes are not counted in size, and they keep the request above zero for an
    // empty file.
    data = VELTO_MALLOC_ALIGNED(kMemAnimation, count + 16, 16);
    // An empty source may come with a null pointer, which memcpy does not allow.
    if (count != 0)
        std::memcpy(data, bytes, count);
}
} // namespace sarvel_rig

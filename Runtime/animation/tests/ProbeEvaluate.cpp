// The whole evaluation of an animator's frame without the component: an
// avatar and the test controller bound in the Animator's order (avatar
// memory, input, workspace, output, controller memory and workspace, the
// animation set's values and clip caches), then per step of the
// controller's timeline the state machines, the layers and the avatar
// pass, the pose made global at the end.
//
// Four runs: "chain", the 20-node generic chain whose nodes 1-4 take
// their positions from the test clips (even leaves "walk", odd "offset"),
// layer 1 masked to nodes 1 and 3, the last layer additive; "generic", the
// same chain playing the eight generic clips (leaf k clip k mod 8), whose
// 150 curves give 49 position values, the first 19 nodes 1-19's, and three
// floats, the first driving the controller's parameter "Y", layer 1 masked
// to the even values of each kind; "humanoid" and
// "tall", the two test humanoids playing the motion clips "loop" (even
// leaves) and "offset" (odd), the masked layer's body mask without the
// body root, goals, hands and muscles 21-32, the first muscle's curve also driving
// the gravity weight, IK on feet, the left hand held at a goal beside
// it, the layers moving the centre of mass. Per step of copy 0 (run on
// this thread) the layer lines of the layers probe, then for the chain
// the position values and the global pose, for a humanoid the avatar
// root, the human pose's root and muscles, the retargeted local pose, the
// goals and the local pose after IK, and the output pose. After the steps
// an "evaluated" line holds the heap calls the steps made (by label, all
// labels summed), and "workers" lines the result of eight more copies run
// as jobs on one worker and on six: whether every copy's digest of its
// outputs equals copy 0's and the heap calls the jobs made.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/avatar/AvatarPass.h"
#include "Runtime/animation/sarvel/layers/LayerEvaluation.h"
#include "Runtime/animation/sarvel/names/NameID.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/animation/sarvel/statemachine/StateMachine.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/JobScheduler.h"

#include <cstring>
#include <string>

namespace probe
{
using namespace sarvel;

namespace
{
constexpr uint32_t kFloatCount = 12;
constexpr uint32_t kChainPositions = 4;
constexpr uint32_t kGenericPositions = 49;
constexpr uint32_t kGenericFloats = 3;
constexpr uint32_t kGenericClips = 8;
constexpr int kCopies = 8;
constexpr int kHumanSteps = 300;
// The motion clips' first muscle curve sits in this slot; on a humanoid it
// also drives float 0, the set's gravity weight.
constexpr int32_t kGravityCurveSlot = 42;

// One parameter write or jump of the timeline, decoded before binding so
// that the steps read no JSON.
struct Setter
{
    uint32_t type;
    uint32_t index;
    float value;
};

struct TimelineStep
{
    float dt = 0.0f;
    std::vector<Setter> setters;
    int gotoLayer = -1;
    GotoStateInfo gotoInfo;
};

std::vector<TimelineStep> DecodeTimeline(const nlohmann::json& source, const ControllerConstant& controller)
{
    const ValueArrayConstant& parameters = *controller.m_Values;
    std::vector<TimelineStep> steps;
    for (const nlohmann::json& entry : source.at("timeline"))
    {
        TimelineStep step;
        step.dt = entry.at("dt").get<float>();
        if (entry.contains("set"))
            for (const auto& item : entry.at("set").items())
            {
                const int32_t index = FindValueIndex(&parameters, NameID(item.key().c_str()));
                if (index < 0)
                    continue;
                const ValueConstant& value = parameters.m_ValueArray[index];
                const float number = item.value().is_boolean() ? (item.value().get<bool>() ? 1.0f : 0.0f)
                                                               : item.value().get<float>();
                step.setters.push_back({value.m_Type, value.m_Index, number});
            }
        if (entry.contains("goto"))
        {
            const nlohmann::json& jump = entry.at("goto");
            step.gotoLayer = jump.at("layer").get<int>();
            step.gotoInfo.m_StateID = NameID(jump.at("state").get<std::string>().c_str());
            step.gotoInfo.m_NormalizedTime = jump.at("normalizedTime").get<float>();
            step.gotoInfo.m_TransitionDuration = jump.at("duration").get<float>();
            step.gotoInfo.m_TransitionTime = jump.at("transitionTime").get<float>();
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

uint64_t HeapCalls()
{
    uint64_t sum = 0;
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
        sum += ThreadAllocationCounts::Get(label);
    return sum;
}

void Digest(uint64_t& digest, const void* bytes, size_t count)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        digest = (digest ^ p[i]) * 1099511628211ull;
}

void PrintPose(const char* kind, const char* run, int step, const SkeletonPose& pose)
{
    std::printf("%s,%s,%d", kind, run, step);
    for (uint32_t i = 0; i < pose.m_Count; ++i)
        PrintXform(pose.m_X[i]);
    std::printf("\n");
}

// What one run binds: the images, the clips of the leaves, the set's
// values and masks; shared read-only by all its copies.
struct RunSource
{
    const char* name;
    const AvatarConstant* avatar = nullptr;
    const ControllerConstant* controller = nullptr;
    std::vector<const ClipMuscleConstant*> leafClips;
    const std::vector<TimelineStep>* timeline = nullptr;
    int steps = 0;
    // A generic run's position values, curve 3i giving value i, and its
    // floats, the curves after those; the first float drives the
    // controller parameter drivenParameter when there is one.
    uint32_t positions = kChainPositions;
    uint32_t floats = 0;
    const char* drivenParameter = nullptr;
};

// One animator's evaluation records, made from its own chained allocator in
// the Animator's order.
class Character
{
public:
    Character(const RunSource& source) : m_Source(source) { Bind(); }
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // Runs every step; copy 0 prints. Returns the heap calls of the steps.
    uint64_t Run(bool print)
    {
        const uint64_t before = HeapCalls();
        for (int step = 0; step < m_Source.steps; ++step)
            Step(step, print);
        return HeapCalls() - before;
    }
    uint64_t DigestValue() const { return m_Digest; }

private:
    void Bind();
    void Step(int step, bool print);

    const RunSource& m_Source;
    memory::ChainedAllocator m_Allocator{16384};
    bool m_Human = false;
    AvatarMemory* m_Memory = nullptr;
    AvatarInput* m_Input = nullptr;
    AvatarWorkspace* m_Workspace = nullptr;
    AvatarOutput* m_Output = nullptr;
    ControllerMemory* m_ControllerMemory = nullptr;
    ValueArrayConstant* m_SetValues = nullptr;
    ValueArray* m_Defaults = nullptr;
    std::vector<SetClipEntry> m_Clips;
    std::vector<std::vector<int16_t>> m_Tables;
    std::vector<std::vector<int16_t>> m_FloatTables;
    std::vector<int32_t> m_ParameterMap;
    int32_t m_DrivenParameter = -1;
    std::vector<ClipMemory*> m_ClipMemories;
    std::vector<ValueArrayMask*> m_LayerMasks;
    std::vector<NodeValueIndices> m_NodeIndices;
    std::vector<bool> m_NoRootMotion;
    std::unique_ptr<bool[]> m_LayerHasRootMotion;
    LayerEvaluationConstant m_Constant;
    ClipCaches m_Caches;
    ClipTable m_Table;
    SkeletonPose* m_Global = nullptr;
    uint64_t m_Digest = 14695981039346656037ull;
};

void Character::Bind()
{
    const AvatarConstant* avatar = m_Source.avatar;
    const ControllerConstant* controller = m_Source.controller;
    m_Human = IsHumanAvatar(avatar);
    // A generic set: its position values, the first those of the nodes
    // from node 1 on; a humanoid's: the twelve floats the generic curves
    // would drive, none bound, so the clips act through their muscles alone.
    if (m_Human)
        m_SetValues = CreateUniformValueArrayConstant(kFloatType, kFloatCount, m_Allocator);
    else
    {
        std::vector<uint32_t> types(m_Source.positions, kPositionType);
        types.resize(m_Source.positions + m_Source.floats, kFloatType);
        m_SetValues = CreateValueArrayConstant(types.data(), static_cast<uint32_t>(types.size()), m_Allocator);
    }

    // Without a hierarchy, as an optimised animator: the output holds the pose.
    const sarvel_rig::EvaluationRecords r =
        sarvel_rig::BindEvaluation(avatar, controller, m_SetValues, false, m_Allocator);
    m_Memory = r.memory;
    m_Input = r.input;
    m_Workspace = r.workspace;
    m_Output = r.output;
    m_ControllerMemory = r.controllerMemory;
    m_Input->m_LayersAffectMassCenter = true;

    m_Defaults = CreateValueArray(m_SetValues, m_Allocator);
    const Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
    const SkeletonPose* bindPose = avatar->m_AvatarSkeletonPose.Get();
    m_NodeIndices.resize(skeleton->m_Count);
    if (m_Human)
        for (uint32_t i = 0; i < kFloatCount; ++i)
            m_Defaults->m_FloatValues[i] = 0.0f;
    else
        for (uint32_t i = 0; i < m_Source.positions; ++i)
        {
            const bool node = i + 1 < skeleton->m_Count;
            m_Defaults->m_PositionValues[i] = node ? bindPose->m_X[i + 1].t : float4(0.0f, 0.0f, 0.0f, 0.0f);
            if (node)
                m_NodeIndices[i + 1].position = static_cast<int32_t>(i);
        }

    // The animation set: one entry per leaf, curve 3i giving position i.
    const uint32_t clipCount = static_cast<uint32_t>(m_Source.leafClips.size());
    m_Clips.resize(clipCount);
    m_Tables.resize(clipCount);
    m_FloatTables.resize(clipCount);
    m_ClipMemories.resize(clipCount);
    uint32_t largest = 1;
    for (uint32_t k = 0; k < clipCount; ++k)
    {
        const ClipMuscleConstant* clip = m_Source.leafClips[k];
        const uint32_t curves = GetClipCurveCount(*clip);
        largest = std::max(largest, curves);
        if (m_Human)
        {
            m_Tables[k].assign(kFloatCount, int16_t(-1));
            m_Tables[k][0] = static_cast<int16_t>(clip->m_IndexArray[kGravityCurveSlot]);
        }
        else
        {
            for (uint32_t i = 0; i < m_Source.positions; ++i)
                m_Tables[k].push_back(static_cast<int16_t>(3 * i));
            for (uint32_t i = 0; i < m_Source.floats; ++i)
                m_FloatTables[k].push_back(static_cast<int16_t>(3 * m_Source.positions + i));
        }
        SetClipEntry& entry = m_Clips[k];
        entry.m_Clip = clip;
        entry.m_ClipIndex = k;
        entry.m_EvaluatedCurveCount = curves;
        (m_Human ? entry.m_FloatIndices : entry.m_PositionIndices) = m_Tables[k].data();
        if (m_Source.floats > 0)
            entry.m_FloatIndices = m_FloatTables[k].data();
        m_ClipMemories[k] = CreateClipMemory(clip->m_Clip.Get(), curves, m_Allocator);
    }
    m_Table.m_Entries = reinterpret_cast<const uint8_t*>(m_Clips.data());
    m_Table.m_EntryStride = sizeof(SetClipEntry);
    m_Table.m_Count = clipCount;

    const uint32_t layerCount = controller->m_LayerCount;
    m_LayerMasks.assign(layerCount, nullptr);
    if (!m_Human && layerCount > 1)
    {
        // The skeleton mask of nodes 1 and 3, as the set makes it a value mask.
        ValueArrayMask* mask = CreateValueArrayMask(m_SetValues, m_Allocator);
        for (uint32_t i = 0; i < m_Source.positions; ++i)
            mask->m_PositionValues[i] = i % 2 == 0 ? 1 : 0;
        for (uint32_t i = 0; i < m_Source.floats; ++i)
            mask->m_FloatValues[i] = i % 2 == 0 ? 1 : 0;
        m_LayerMasks[1] = mask;
    }
    m_LayerHasRootMotion.reset(new bool[layerCount]());

    m_Constant.m_Values = m_SetValues;
    m_Constant.m_DefaultValues = m_Defaults;
    m_Constant.m_NodeCount = skeleton->m_Count;
    m_Constant.m_NodeIndices = m_NodeIndices.data();
    m_Constant.m_LayerHasRootMotion = m_LayerHasRootMotion.get();
    m_Constant.m_Avatar = avatar;
    m_Constant.m_Controller = controller;
    m_Constant.m_ClipCount = clipCount;
    m_Constant.m_Clips = m_Clips.data();
    m_Constant.m_LayerMasks = m_LayerMasks.data();
    if (m_Human)
        m_Constant.m_GravityWeightIndex = 0;
    if (m_Source.drivenParameter != nullptr)
    {
        // Per controller value the set's entry that drives it: the first
        // float, after the positions.
        const ValueArrayConstant& parameters = *controller->m_Values;
        m_ParameterMap.assign(parameters.m_Count, -1);
        m_DrivenParameter = FindValueIndex(&parameters, NameID(m_Source.drivenParameter));
        if (m_DrivenParameter >= 0)
            m_ParameterMap[static_cast<size_t>(m_DrivenParameter)] = static_cast<int32_t>(m_Source.positions);
        m_Constant.m_ControllerParameterMap = m_ParameterMap.data();
    }
    m_Caches.m_Count = clipCount;
    m_Caches.m_Memories = m_ClipMemories.data();
    m_Caches.m_Output = CreateClipOutput(largest, m_Allocator);
    m_Global = CreateSkeletonPose(m_Human ? avatar->m_Human->m_Skeleton.Get() : skeleton, m_Allocator);
}

void Character::Step(int step, bool print)
{
    const AvatarConstant* avatar = m_Source.avatar;
    const ControllerConstant* controller = m_Source.controller;
    const char* run = m_Source.name;
    const TimelineStep& entry = (*m_Source.timeline)[static_cast<size_t>(step)];
    ValueArray& parameters = *m_ControllerMemory->m_Values;
    for (const Setter& setter : entry.setters)
    {
        if (setter.type == kFloatType)
            parameters.m_FloatValues[setter.index] = setter.value;
        else if (setter.type == kIntType)
            parameters.m_IntValues[setter.index] = static_cast<int32_t>(setter.value);
        else
            parameters.m_BoolValues[setter.index] = setter.value != 0.0f ? 1 : 0;
    }
    if (entry.gotoLayer >= 0)
    {
        m_Input->m_GotoStateInfos[entry.gotoLayer] = entry.gotoInfo;
        m_ControllerMemory->m_StateMachineMemory[controller->m_LayerArray[entry.gotoLayer]->m_StateMachineIndex]
            ->m_ActiveGotoState = true;
    }
    m_Input->m_DeltaTime = entry.dt;
    ControllerWorkspace& cw = *m_Workspace->m_ControllerWorkspace;

    EvaluateControllerStateMachines(avatar, m_Input, m_Output, m_Memory, m_Workspace, controller, m_Table);
    if (print)
        PrintLayerLines(step, *controller, *m_ControllerMemory, cw);
    EvaluateControllerLayers(m_Constant, m_Input, m_Output, m_Memory, m_Workspace, m_Caches);
    IntegrateAvatarRootMotion(avatar, m_Input, m_Output, m_Memory);
    SkeletonPose& pose = *m_Output->m_SkeletonPoseOutput;
    if (m_Human)
    {
        const Human& human = *avatar->m_Human;
        HumanPose& full = *m_Output->m_HumanPoseOutput;
        if (print)
        {
            std::printf("gravity,%s,%d", run, step);
            PrintFloat(m_Output->m_MotionOutput->m_GravityWeight);
            std::printf("\n");
        }
        if (print)
        {
            std::printf("human,%s,%d", run, step);
            PrintXform(m_Memory->m_AvatarX);
            PrintXform(full.m_RootX);
            for (float muscle : full.m_DoFArray)
                PrintFloat(muscle);
            std::printf("\n");
        }
        RetargetAvatarHumanPose(avatar, m_Input, m_Output, m_Memory, m_Workspace, controller);
        SkeletonPose& body = *m_Workspace->m_BodySkeletonPoseWs;
        if (print)
            PrintPose("retarget", run, step, body);
        // What a script's IK callback would do: hold the left hand a little
        // out from where the clip puts it.
        SkeletonPoseComputeGlobal(human.m_Skeleton.Get(), &body, m_Global);
        const int32_t hand = human.m_HumanBoneIndex[kLeftHand];
        HumanGoal& goal = full.m_GoalArray[2];
        goal.m_X = m_Global->m_X[hand];
        goal.m_X.t = goal.m_X.t + float4(-0.04f, -0.06f, 0.05f, 0.0f);
        goal.m_WeightT = 1.0f;
        goal.m_WeightR = 0.0f;
        cw.m_IKPassRequested = true;
        if (print)
        {
            std::printf("goals,%s,%d", run, step);
            for (const HumanGoal& g : full.m_GoalArray)
            {
                for (int i = 0; i < 3; ++i)
                    PrintFloat(g.m_X.t[i]);
                PrintFloat(g.m_WeightT);
            }
            std::printf("\n");
        }
        EvaluateAvatarHumanIK(avatar, m_Input, m_Output, m_Memory, m_Workspace, controller);
        if (print)
            PrintPose("ik", run, step, body);
        HumanSkeletonPoseToAvatarPose(avatar, m_Input, m_Output, m_Memory, m_Workspace);
        // Field by field: a goal's padding holds whatever the block held.
        Digest(m_Digest, &full.m_RootX, sizeof(xform));
        Digest(m_Digest, &m_Output->m_MotionOutput->m_GravityWeight, sizeof(float));
        Digest(m_Digest, full.m_DoFArray, sizeof(full.m_DoFArray));
        for (const HumanGoal& g : full.m_GoalArray)
            Digest(m_Digest, &g.m_X, sizeof(xform));
    }
    else
    {
        const SkeletonPose* fallback = avatar->m_AvatarSkeletonPose.Get();
        ValuesToSkeletonPose(avatar->m_AvatarSkeleton.Get(), fallback, m_Output->m_DynamicValuesOutput,
                             m_NodeIndices.data(), &pose, nullptr, 1);
        pose.m_X[0] = m_Memory->m_AvatarX;
        if (print)
        {
            std::printf("values,%s,%d", run, step);
            const ValueArray& values = *m_Output->m_DynamicValuesOutput;
            for (uint32_t i = 0; i < m_Source.positions; ++i)
                for (int c = 0; c < 3; ++c)
                    PrintFloat(values.m_PositionValues[i][c]);
            for (uint32_t i = 0; i < m_Source.floats; ++i)
                PrintFloat(values.m_FloatValues[i]);
            std::printf("\n");
            if (m_DrivenParameter >= 0)
            {
                const ValueConstant& driven = controller->m_Values->m_ValueArray[m_DrivenParameter];
                std::printf("parameter,%s,%d,%s", run, step, m_Source.drivenParameter);
                PrintFloat(parameters.m_FloatValues[driven.m_Index]);
                std::printf("\n");
            }
        }
    }
    SkeletonPoseComputeGlobal(avatar->m_AvatarSkeleton.Get(), &pose, &pose);
    m_Memory->m_SkeletonPoseOutputReady = true;
    m_Memory->m_FirstEval = false;
    if (print)
        PrintPose("pose", run, step, pose);
    Digest(m_Digest, pose.m_X.Get(), sizeof(xform) * pose.m_Count);
    Digest(m_Digest, parameters.m_FloatValues.Get(), sizeof(float) * parameters.m_FloatCount);
    Digest(m_Digest, &m_Memory->m_AvatarX, sizeof(xform));
}

struct Job
{
    std::unique_ptr<Character> character;
    uint64_t heapCalls = 0;
};

uint32_t RunJob(void* data)
{
    Job& job = *static_cast<Job*>(data);
    job.heapCalls = job.character->Run(false);
    return 0;
}

// Copy 0 on this thread, printing; then the copies as jobs on one worker
// and on six.
void EvaluateRun(const RunSource& source)
{
    Character first(source);
    const uint64_t heap = first.Run(true);
    std::printf("evaluated,%s,%d,%llu\n", source.name, source.steps, static_cast<unsigned long long>(heap));
    for (int workers : {1, 6})
    {
        std::vector<Job> jobs(kCopies);
        for (Job& job : jobs)
            job.character = std::make_unique<Character>(source);
        JobScheduler scheduler(workers, 4, -1);
        const JobGroupID group = scheduler.OpenGroup(kCopies);
        for (Job& job : jobs)
            scheduler.QueueJob(group, RunJob, &job, nullptr);
        scheduler.FinishGroup(group);
        int identical = 0;
        uint64_t calls = 0;
        for (const Job& job : jobs)
        {
            identical += job.character->DigestValue() == first.DigestValue() ? 1 : 0;
            calls += job.heapCalls;
        }
        std::printf("workers,%s,%d,%d,%d,%llu\n", source.name, workers, kCopies, identical,
                    static_cast<unsigned long long>(calls));
    }
}

void PrintAxes(const char* run, const AvatarConstant& avatar)
{
    const Human& human = *avatar.m_Human;
    const Skeleton& skeleton = *human.m_Skeleton;
    std::printf("scale,%s", run);
    PrintFloat(human.m_Scale);
    PrintXform(human.m_RootX);
    std::printf("\n");
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        std::printf("bone,%s,%d,%d", run, bone, node);
        PrintFloat(human.m_HumanBoneMass[bone]);
        if (node >= 0 && skeleton.m_Node[node].m_AxesId >= 0)
        {
            const Axes& axes = skeleton.m_AxesArray[skeleton.m_Node[node].m_AxesId];
            std::printf(",%u", axes.m_Type);
            for (const float4* v : {&axes.m_Limit.m_Min, &axes.m_Limit.m_Max, &axes.m_Sgn})
                for (int i = 0; i < 3; ++i)
                    PrintFloat((*v)[i]);
            for (const float4* v : {&axes.m_PreQ, &axes.m_PostQ})
                for (int i = 0; i < 4; ++i)
                    PrintFloat((*v)[i]);
        }
        std::printf("\n");
    }
    std::printf("parents,%s", run);
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        std::printf(",%d", skeleton.m_Node[i].m_ParentId);
    std::printf("\n");
}
} // namespace

int ProbeEvaluate()
{
    const nlohmann::json source = ReadJson("controller.json");
    Image controllerImage, chainImage, humanoidImage, tallImage, walkImage, offsetImage, loopImage, turnImage;
    const ControllerConstant* controller = LoadValid("controller.controller", controllerImage, ValidateController);
    const AvatarConstant* chain = LoadValid("skeleton-chain.avatar", chainImage, ValidateAvatar);
    const AvatarConstant* humanoid = LoadValid("skeleton-humanoid.avatar", humanoidImage, ValidateAvatar);
    const AvatarConstant* tall = LoadValid("skeleton-tall.avatar", tallImage, ValidateAvatar);
    const ClipMuscleConstant* walk = LoadValid("clip-walk.clip", walkImage, ValidateClip);
    const ClipMuscleConstant* offset = LoadValid("clip-offset.clip", offsetImage, ValidateClip);
    const ClipMuscleConstant* loop = LoadValid("motionclip-loop.clip", loopImage, ValidateClip);
    const ClipMuscleConstant* turn = LoadValid("motionclip-offset.clip", turnImage, ValidateClip);
    Image genericImages[kGenericClips];
    const ClipMuscleConstant* generics[kGenericClips];
    bool genericsLoaded = true;
    for (uint32_t k = 0; k < kGenericClips; ++k)
    {
        generics[k] = LoadValid("clip-generic" + std::to_string(k) + ".clip", genericImages[k], ValidateClip);
        genericsLoaded = genericsLoaded && generics[k] != nullptr;
    }
    if (controller == nullptr || chain == nullptr || humanoid == nullptr || tall == nullptr || walk == nullptr ||
        offset == nullptr || loop == nullptr || turn == nullptr || !genericsLoaded)
        return 1;
    // The last layer plays additive, as in the layers probe; the image is
    // the probe's own copy.
    const uint32_t layerCount = controller->m_LayerCount;
    const_cast<LayerConstant&>(*controller->m_LayerArray[layerCount - 1]).m_LayerBlendingMode = 1;
    if (layerCount > 1)
    {
        // The masked layer leaves the body root (and with it the motion),
        // the goals, the hands and muscles 21-32 to the layers below it.
        HumanPoseMask& mask = const_cast<LayerConstant&>(*controller->m_LayerArray[1]).m_BodyMask;
        for (uint32_t bit : {0u, 53u, 54u, 55u, 56u, 57u, 58u})
            mask.Set(bit, false);
        for (uint32_t muscle = 21; muscle < 33; ++muscle)
            mask.Set(1 + muscle, false);
    }
    const std::vector<TimelineStep> timeline = DecodeTimeline(source, *controller);
    const size_t leaves = sarvel_rig::LeafClipIDs(*controller).size();

    RunSource generic{"chain", chain, controller, {}, &timeline, static_cast<int>(timeline.size())};
    RunSource eight{"generic", chain, controller, {}, &timeline, static_cast<int>(timeline.size()),
                    kGenericPositions, kGenericFloats, "Y"};
    RunSource stock{"humanoid", humanoid, controller, {}, &timeline, std::min<int>(kHumanSteps, timeline.size())};
    RunSource other{"tall", tall, controller, {}, &timeline, std::min<int>(kHumanSteps, timeline.size())};
    for (size_t k = 0; k < leaves; ++k)
    {
        generic.leafClips.push_back(k % 2 == 0 ? walk : offset);
        eight.leafClips.push_back(generics[k % kGenericClips]);
        stock.leafClips.push_back(k % 2 == 0 ? loop : turn);
        other.leafClips.push_back(k % 2 == 0 ? loop : turn);
    }
    PrintAxes("humanoid", *humanoid);
    PrintAxes("tall", *tall);
    for (const RunSource* run : {&generic, &eight, &stock, &other})
        EvaluateRun(*run);
    return 0;
}
} // namespace probe

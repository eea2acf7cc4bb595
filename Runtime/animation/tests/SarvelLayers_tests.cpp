// The layer pass's clip-to-values step, the skeleton pose conversions and
// the avatar pass's root motion and feet, against hand-worked values.

#include "Runtime/animation/sarvel/avatar/AvatarPass.h"
#include "Runtime/animation/sarvel/human/HumanRetarget.h"
#include "Runtime/animation/sarvel/layers/LayerEvaluation.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/sarvel/values/ValueArray.h"
#include "Runtime/animation/tests/SarvelRig.h"
#include "Runtime/animation/tests/SarvelTestImages.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sarvel;

namespace
{
// A human avatar from the builder's humanoid with the records the pass
// writes, feet placed at last frame's spots.
struct HumanoidPass
{
    // Holds the memory the avatar points into, so it has to live as long as the avatar is used.
    sarvel_rig::Image image;
    memory::ChainedAllocator arena{1 << 16};
    const AvatarConstant* avatar = nullptr;
    AvatarInput input;
    AvatarMemory memory;
    AvatarWorkspace workspace;
    HumanPose pose;
    AvatarOutput output;

    HumanoidPass()
    {
        std::string error;
        avatar = sarvel_rig::LoadValid(SarvelTestImage("skeleton-humanoid.avatar"), image, ValidateAvatar, error);
        // An ASSERT cannot be used in a constructor, so a failed load does not stop the test here;
        // each test checks the avatar again before it goes on.
        EXPECT_NE(avatar, nullptr) << error;
        // The output points at this object's own pose. A copy of the fixture would still write to
        // the pose of the one it was copied from.
        output.m_HumanPoseOutput = &pose;
        // Stabilisation needs an earlier frame to compare with. The one-second step below makes a
        // distance moved equal to its speed, which keeps the expected numbers simple.
        memory.m_FirstEval = false;
        input.m_DeltaTime = 1.0f;
        input.m_StabilizeFeet = true;
    }
    // The shift along z that ComputeFootGoal gives a goal: subtracted for the left foot, added for
    // the right.
    float Spacing() const { return avatar->m_Human->m_Scale * avatar->m_Human->m_FeetSpacing; }
};
} // namespace

TEST(SarvelLayers, ClipCurvesFillTheirValuesAndAnObjectCurveOutsideItsMappingKeepsTheDefault)
{
    memory::ChainedAllocator arena(4096);
    const uint32_t types[] = {kPositionType, kQuaternionType, kScaleType, kFloatType, kFloatType, kIntType, kIntType,
                              kIntType};
    ValueArrayConstant* constant = CreateValueArrayConstant(types, 8, arena);
    ValueArray* defaults = CreateValueArray(constant, arena);
    ValueArray* out = CreateValueArray(constant, arena);
    ValueArrayMask* mask = CreateValueArrayMask(constant, arena);
    // Defaults that no sample or mapping entry produces, so a kept default can be told from a
    // written value and from a zero.
    defaults->m_FloatValues[1] = 7.0f;
    for (uint32_t i = 0; i < 3; ++i)
        defaults->m_IntValues[i] = -5;
    // Each entry is the first curve of its value: the position takes curves 0 to 2, the rotation 3
    // to 6, the scale 7 to 9, then one curve for each float and object. The -1 marks a float that
    // no curve drives.
    int16_t positions[] = {0}, rotations[] = {3}, scales[] = {7}, floats[] = {10, -1}, objects[] = {11, 12, 13};
    // An object curve carries an index into this table as a float: the sample 1.0 selects 102.
    const int32_t mapping[] = {101, 102};
    SetClipEntry entry;
    entry.m_EvaluatedCurveCount = 14;
    entry.m_PositionIndices = positions;
    entry.m_RotationIndices = rotations;
    entry.m_ScaleIndices = scales;
    entry.m_FloatIndices = floats;
    entry.m_PPtrIndices = objects;
    entry.m_PPtrCurveMapping = mapping;
    entry.m_PPtrCurveMappingCount = 2;
    const float sampled[] = {1, 2, 3, 0, 0, 0, 1, 2, 2, 2, 0.5f, 1.0f, 2.0f, -1.0f};
    ClipValuesToValueArray(defaults, entry, sampled, 4, out, mask);

    EXPECT_EQ(out->m_PositionValues[0].x(), 1.0f);
    // Position and scale curves give three components; the fourth is filled in, 0 for a position
    // and 1 for a scale.
    EXPECT_EQ(out->m_PositionValues[0].w(), 0.0f);
    EXPECT_EQ(out->m_QuaternionValues[0].w(), 1.0f);
    EXPECT_EQ(out->m_ScaleValues[0].y(), 2.0f);
    EXPECT_EQ(out->m_ScaleValues[0].w(), 1.0f);
    EXPECT_EQ(out->m_FloatValues[0], 0.5f);
    EXPECT_EQ(out->m_FloatValues[1], 7.0f);
    // The default is copied to the output, yet the mask stays 0: it marks only what the clip
    // itself supplied.
    EXPECT_EQ(mask->m_FloatValues[1], 0);
    EXPECT_EQ(out->m_IntValues[0], 102);
    EXPECT_EQ(mask->m_IntValues[0], 1);
    // Value 2 is past the two-entry mapping, -1 before it: neither selects.
    for (uint32_t i : {1u, 2u})
    {
        EXPECT_EQ(out->m_IntValues[i], -5) << i;
        EXPECT_EQ(mask->m_IntValues[i], 0) << i;
    }
}

TEST(SarvelLayers, ValuesToSkeletonPoseSkipsFilteredNodesAndNodesBeforeTheFirstAndRoundTrips)
{
    memory::ChainedAllocator arena(8192);
    const Node nodes[] = {{-1, -1}, {0, -1}, {1, -1}};
    const uint32_t ids[] = {1, 2, 3};
    Skeleton* skeleton = CreateSkeleton(3, 0, arena);
    for (uint32_t i = 0; i < 3; ++i)
    {
        skeleton->m_Node[i] = nodes[i];
        skeleton->m_ID[i] = ids[i];
    }
    SkeletonPose* bind = CreateSkeletonPose(skeleton, arena);
    SkeletonPose* pose = CreateSkeletonPose(skeleton, arena);
    for (uint32_t i = 0; i < 3; ++i)
        bind->m_X[i].t = float4(10.0f * static_cast<float>(i), 0.0f, 0.0f, 0.0f);
    const uint32_t types[] = {kPositionType, kPositionType, kQuaternionType};
    ValueArrayConstant* constant = CreateValueArrayConstant(types, 3, arena);
    ValueArray* values = CreateValueArray(constant, arena);
    values->m_PositionValues[0] = float4(1.0f, 1.0f, 1.0f, 0.0f);
    values->m_PositionValues[1] = float4(2.0f, 2.0f, 2.0f, 0.0f);
    values->m_QuaternionValues[0] = normalize4(float4(0.0f, 1.0f, 0.0f, 1.0f));
    // An index not set here means the node has no such value. Node 2 has a rotation only, so its
    // position falls back to the bind pose, 10 * 2 = 20.
    NodeValueIndices table[3];
    table[0].position = 0;
    table[1].position = 1;
    table[2].rotation = 0;
    // A -1 lets a node through, and the 4 holds node 1 back. With 1 as the first node as well, the
    // next call writes node 2 alone.
    const int32_t filter[] = {-1, 4, -1};
    // A marker found neither in the bind pose nor in the values, so an untouched node can be
    // recognised.
    for (uint32_t i = 0; i < 3; ++i)
        pose->m_X[i].t = float4(-1.0f, 0.0f, 0.0f, 0.0f);
    ValuesToSkeletonPose(skeleton, bind, values, table, pose, filter, 1);
    EXPECT_EQ(pose->m_X[0].t.x(), -1.0f) << "before the first node";
    EXPECT_EQ(pose->m_X[1].t.x(), -1.0f) << "filtered";
    EXPECT_EQ(pose->m_X[2].t.x(), 20.0f) << "no position value: the bind pose";
    EXPECT_NEAR(pose->m_X[2].q.y(), std::sqrt(0.5f), 1e-6f);

    // With no filter and starting from node 0, every node is written. The round trip needs this,
    // because the first call left nodes 0 and 1 at the marker.
    ValuesToSkeletonPose(skeleton, bind, values, table, pose, nullptr, 0);
    ValueArray* back = CreateValueArray(constant, arena);
    SkeletonPoseToValues(skeleton, pose, table, back);
    EXPECT_EQ(back->m_PositionValues[0].x(), 1.0f);
    EXPECT_EQ(back->m_PositionValues[1].x(), 2.0f);
    EXPECT_NEAR(back->m_QuaternionValues[0].y(), std::sqrt(0.5f), 1e-6f);
}

TEST(SarvelLayers, RootMotionMovesTheAvatarRootByTheHumanScaleAndAGenericAvatarWithoutRootNodeStays)
{
    HumanoidPass pass;
    ASSERT_NE(pass.avatar, nullptr);
    MotionOutput motion;
    motion.m_DX.t = float4(0.0f, 0.0f, 1.0f, 0.0f);
    pass.output.m_MotionOutput = &motion;
    // The motion is scaled twice, by the avatar's own scale and by the human's, so one unit along
    // z becomes 3 * m_Scale.
    pass.memory.m_AvatarX.s = Splat(3.0f);
    IntegrateAvatarRootMotion(pass.avatar, &pass.input, &pass.output, &pass.memory);
    EXPECT_NEAR(pass.memory.m_AvatarX.t.z(), 3.0f * pass.avatar->m_Human->m_Scale, 1e-5f);

    memory::ChainedAllocator arena(4096);
    // The same motion output goes in, but with no human and -1 for the root node the avatar must
    // not move.
    AvatarConstant* generic = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), arena);
    AvatarMemory memory;
    IntegrateAvatarRootMotion(generic, &pass.input, &pass.output, &memory);
    EXPECT_EQ(memory.m_AvatarX.t.z(), 0.0f);
}

TEST(SarvelLayers, AStabilisedFootStaysMovesOrIsLimitedByTheRootAndFootSpeeds)
{
    // Last frame's foot at the origin, the goal 0.05 ahead; the avatar root
    // moves by the given amount in the second; the feet speeds are 0.
    struct Case
    {
        float rootMove, expected;
        const char* what;
    };
    // The root and foot speeds are added. Below 0.1 the foot is held; above that it may travel the
    // speed times the delta time, but no further than the goal: 0.5 * 1 exceeds 0.05, so the foot
    // arrives.
    const Case cases[] = {
        {0.05f, 0.0f, "speeds summing 0.05 are below 0.1: the foot stays"},
        {0.5f, 0.05f, "0.5 allows the whole 0.05"},
        {1.5f, 0.05f, "1.5 doubles to 3.0, still capped by the goal"},
    };
    for (const Case& c : cases)
    {
        HumanoidPass pass;
        ASSERT_NE(pass.avatar, nullptr);
        // The memory's avatar transform is left at its start, so this position is the whole root
        // move of the frame.
        pass.workspace.m_AvatarX.t = float4(c.rootMove, 0.0f, 0.0f, 0.0f);
        pass.pose.m_GoalArray[0].m_X.t = float4(0.0f, 0.0f, 0.05f, 0.0f);
        // The flag picks the foot: true works on goal 0 and m_LeftFootX, false on goal 1 and
        // m_RightFootX.
        ComputeFootGoal(true, pass.avatar, &pass.input, &pass.memory, &pass.workspace, &pass.output);
        // The foot is recorded without the spacing that the goal receives, so the shift does not
        // build up from frame to frame.
        EXPECT_NEAR(pass.memory.m_LeftFootX.t.z(), c.expected, 1e-6f) << c.what;
        // Feet spacing pushes the goal sideways, off the held foot.
        EXPECT_NEAR(pass.pose.m_GoalArray[0].m_X.t.x(), 0.0f, 1e-6f) << c.what;
        EXPECT_NEAR(pass.pose.m_GoalArray[0].m_X.t.z(), c.expected - pass.Spacing(), 1e-6f) << c.what;
        EXPECT_EQ(pass.pose.m_GoalArray[0].m_WeightT, 1.0f) << c.what;
    }
}

TEST(SarvelLayers, AZeroDeltaTimeOrTheFirstEvaluationSkipsStabilisation)
{
    // Speeds are distances over the delta time, so a zero step would divide by zero. On the first
    // evaluation there is no last frame to measure from.
    for (int variant = 0; variant < 2; ++variant)
    {
        HumanoidPass pass;
        ASSERT_NE(pass.avatar, nullptr);
        if (variant == 0)
            pass.input.m_DeltaTime = 0.0f;
        else
            pass.memory.m_FirstEval = true;
        pass.pose.m_GoalArray[1].m_X.t = float4(0.0f, 0.0f, 0.05f, 0.0f);
        ComputeFootGoal(false, pass.avatar, &pass.input, &pass.memory, &pass.workspace, &pass.output);
        const float4 t = pass.pose.m_GoalArray[1].m_X.t;
        EXPECT_TRUE(std::isfinite(t.x()) && std::isfinite(t.z())) << variant;
        // The goal keeps its whole 0.05 and is changed by the spacing alone, with the opposite
        // sign to the left foot.
        EXPECT_NEAR(t.z(), 0.05f + pass.Spacing(), 1e-6f) << variant;
        // Skipping also leaves the remembered foot as it was, although the goal lies elsewhere.
        EXPECT_EQ(pass.memory.m_RightFootX.t.z(), 0.0f) << variant;
    }
}

TEST(SarvelLayers, TheIKPassWithoutWeightsRecordsTheFeetAndClearsTheWeights)
{
    HumanoidPass pass;
    ASSERT_NE(pass.avatar, nullptr);
    memory::ChainedAllocator arena(1 << 16);
    const Skeleton* skeleton = pass.avatar->m_Human->m_Skeleton.Get();
    // The pass works in these three poses, which the fixture does not allocate. They are sized by
    // the human's skeleton, and their arena must outlive both calls.
    pass.workspace.m_BodySkeletonPoseWs = CreateSkeletonPose(skeleton, arena);
    pass.workspace.m_BodySkeletonPoseWsA = CreateSkeletonPose(skeleton, arena);
    pass.workspace.m_BodySkeletonPoseWsB = CreateSkeletonPose(skeleton, arena);
    pass.pose.m_GoalArray[0].m_X.t = float4(0.1f, 0.0f, 0.0f, 0.0f);
    pass.pose.m_GoalArray[1].m_X.t = float4(-0.1f, 0.0f, 0.0f, 0.0f);
    pass.pose.m_RootX.t = float4(0.0f, 1.0f, 0.0f, 0.0f);
    ControllerConstant controller;
    // No weight has been set, so there is no goal to solve for. The feet must be recorded all the
    // same, because the next frame's stabilisation starts from them.
    EvaluateAvatarHumanIK(pass.avatar, &pass.input, &pass.output, &pass.memory, &pass.workspace, &controller);
    EXPECT_EQ(pass.memory.m_LeftFootX.t.x(), 0.1f);
    EXPECT_EQ(pass.memory.m_RightFootX.t.x(), -0.1f);
    // The first node of the body pose takes its place from m_RootX of the human pose.
    EXPECT_EQ(pass.workspace.m_BodySkeletonPoseWs->m_X[0].t.y(), 1.0f);
    pass.pose.m_GoalArray[2].m_WeightR = 0.5f;
    pass.pose.m_LookAtWeight = float4(1.0f, 0.0f, 0.0f, 0.0f);
    EvaluateAvatarHumanIK(pass.avatar, &pass.input, &pass.output, &pass.memory, &pass.workspace, &controller);
    // Weights last for one pass: a caller that wants a goal or look-at held has to set them again
    // before each evaluation.
    EXPECT_EQ(pass.pose.m_GoalArray[2].m_WeightR, 0.0f);
    EXPECT_EQ(pass.pose.m_LookAtWeight.x(), 0.0f);
}

TEST(SarvelLayers, MissingOptionalBonesFoldTheirMusclesIntoTheirNeighbours)
{
    HumanoidPass pass;
    ASSERT_NE(pass.avatar, nullptr);
    // The test's own copy of the image: unmap two optional bones.
    Human& human = const_cast<Human&>(*pass.avatar->m_Human);
    // An index of -1 marks a human bone that the skeleton does not have.
    human.m_HumanBoneIndex[kNeck] = -1;
    human.m_HumanBoneIndex[kLeftShoulder] = -1;
    HumanPose pose;
    // Muscle i holds 0.01 * (i + 1), a different value for each, so adding from a wrong index
    // shows up.
    for (int i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.01f * static_cast<float>(i + 1);
    // Folding changes the pose in place, so the untouched one is kept to compare with.
    HumanPose folded = pose;
    HumanPoseFoldMissingBones(&human, folded);
    for (int i = 0; i < 3; ++i)
    {
        // The neck's muscles, 6 to 8, are added in full to 9 to 11: for i = 0 that is 0.10 + 0.07
        // = 0.17. The source is then zeroed, so the motion is held in one place only.
        EXPECT_FLOAT_EQ(folded.m_DoFArray[9 + i], pose.m_DoFArray[9 + i] + pose.m_DoFArray[6 + i]) << i;
        EXPECT_EQ(folded.m_DoFArray[6 + i], 0.0f) << i;
        EXPECT_EQ(folded.m_DoFArray[i], pose.m_DoFArray[i]) << "the chest is mapped";
    }
    // The left shoulder's two muscles hand on only a fraction: 0.37 + 0.15 * 0.35 = 0.4225 and
    // 0.38 + 0.28125 * 0.36 = 0.48125.
    EXPECT_FLOAT_EQ(folded.m_DoFArray[36], pose.m_DoFArray[36] + 0.15f * pose.m_DoFArray[34]);
    EXPECT_FLOAT_EQ(folded.m_DoFArray[37], pose.m_DoFArray[37] + 0.28125f * pose.m_DoFArray[35]);
    EXPECT_EQ(folded.m_DoFArray[34], 0.0f);
    EXPECT_EQ(folded.m_DoFArray[45], pose.m_DoFArray[45]) << "the right shoulder is mapped";
}

TEST(SarvelLayers, AHumanoidRunsTheLayersAndTheAvatarPassForFourSecondsAndStaysFinite)
{
    sarvel_rig::Image controllerImage, clipImage;
    std::string error;
    HumanoidPass pass;
    ASSERT_NE(pass.avatar, nullptr);
    const ControllerConstant* controller =
        sarvel_rig::LoadValid(SarvelTestImage("controller.controller"), controllerImage, ValidateController, error);
    const ClipMuscleConstant* clip =
        sarvel_rig::LoadValid(SarvelTestImage("motionclip-loop.clip"), clipImage, ValidateClip, error);
    ASSERT_TRUE(controller != nullptr && clip != nullptr) << error;

    memory::ChainedAllocator arena(1 << 16);
    const AvatarConstant* avatar = pass.avatar;
    ValueArrayConstant* values = CreateUniformValueArrayConstant(kFloatType, 2, arena);
    ValueArray* defaults = CreateValueArray(values, arena);
    // Clips are looked up by leaf number, so the entries, their m_ClipIndex and the clip memories
    // all follow the order of this list.
    const std::vector<uint32_t> leaves = sarvel_rig::LeafClipIDs(*controller);
    std::vector<SetClipEntry> clips(leaves.size());
    std::vector<ClipMemory*> memories(leaves.size());
    const uint32_t curves = GetClipCurveCount(*clip);
    for (size_t k = 0; k < clips.size(); ++k)
    {
        clips[k].m_Clip = clip;
        clips[k].m_ClipIndex = static_cast<uint32_t>(k);
        clips[k].m_EvaluatedCurveCount = curves;
        // All leaves play the same clip, yet each has a memory of its own, because sampling
        // changes that state.
        memories[k] = CreateClipMemory(clip->m_Clip.Get(), curves, arena);
    }
    ClipTable table;
    // The table is a raw view into the vector, stepped by the entry size. The vector must not grow
    // or be moved from once this pointer is taken.
    table.m_Entries = reinterpret_cast<const uint8_t*>(clips.data());
    table.m_EntryStride = sizeof(SetClipEntry);
    table.m_Count = static_cast<uint32_t>(clips.size());
    AvatarMemory* memory = CreateAvatarMemory(avatar, arena);
    AvatarInput* input = CreateAvatarInput(avatar, arena);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(avatar, arena);
    AvatarOutput* output = CreateAvatarOutput(avatar, true, arena);
    // The avatar's records are created without a controller, so the value output and the
    // controller's memory and workspace are attached by hand before the first step.
    output->m_DynamicValuesOutput = CreateValueArray(values, arena);
    memory->m_ControllerMemory = CreateControllerMemory(controller, avatar, values, arena);
    workspace->m_ControllerWorkspace =
        CreateControllerWorkspace(controller, avatar, ComputeBlendedClipCapacity(*controller), values, arena);
    // Goto requests are kept by layer index, so there is one slot for each layer.
    input->m_GotoStateInfos = memory::NewArray<GotoStateInfo>(arena, controller->m_LayerCount, 4);
    input->m_StabilizeFeet = true;
    // One output can serve all the clips here, since they share the same curve count.
    ClipOutput* clipOutput = CreateClipOutput(curves, arena);

    LayerEvaluationConstant constant;
    constant.m_Values = values;
    constant.m_DefaultValues = defaults;
    constant.m_Avatar = avatar;
    constant.m_Controller = controller;
    constant.m_ClipCount = table.m_Count;
    constant.m_Clips = clips.data();
    ClipCaches caches;
    caches.m_Count = table.m_Count;
    caches.m_Memories = memories.data();
    caches.m_Output = clipOutput;

    // The order matters, as each call builds on what the earlier ones left in the memory,
    // workspace and output. State machines come first, then the layers sample and blend the clips,
    // root motion moves the avatar, and the human pose is retargeted, adjusted by IK and written
    // to the avatar's skeleton. 120 steps of 1/30 second make the four seconds.
    for (int step = 0; step < 120; ++step)
    {
        input->m_DeltaTime = 1.0f / 30.0f;
        // The first float is 0 up to step 30 and 0.6 from step 31, so the run covers both a
        // resting and a raised parameter.
        memory->m_ControllerMemory->m_Values->m_FloatValues[0] = step > 30 ? 0.6f : 0.0f;
        EvaluateControllerStateMachines(avatar, input, output, memory, workspace, controller, table);
        EvaluateControllerLayers(constant, input, output, memory, workspace, caches);
        IntegrateAvatarRootMotion(avatar, input, output, memory);
        RetargetAvatarHumanPose(avatar, input, output, memory, workspace, controller);
        EvaluateAvatarHumanIK(avatar, input, output, memory, workspace, controller);
        HumanSkeletonPoseToAvatarPose(avatar, input, output, memory, workspace);
        // Cleared only after the whole chain, so all the calls of the first step see the same
        // flag; stabilisation can begin with the second.
        memory->m_FirstEval = false;
    }
    const xform& x = memory->m_AvatarX;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(std::isfinite(x.t[i]) && std::isfinite(x.q[i])) << i;
        EXPECT_TRUE(std::isfinite(memory->m_Pivot[i])) << i;
    }
    // An avatar that never moved would pass the finite checks as well, so this one proves that
    // motion arrived.
    EXPECT_GT(std::fabs(x.t.x()) + std::fabs(x.t.z()), 1e-3f) << "the loop clip's root motion moved the avatar";
    const SkeletonPose& pose = *output->m_SkeletonPoseOutput;
    for (uint32_t n = 0; n < pose.m_Count; ++n)
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(std::isfinite(pose.m_X[n].t[i]) && std::isfinite(pose.m_X[n].q[i])) << n;
    // A zero would mean the pose stayed finite without any clip being evaluated.
    EXPECT_GT(workspace->m_ControllerWorkspace->m_EvaluatedClipCount, 0u);
}

// Human pose algebra over three made-up poses A, B and C (all parts set,
// some scale lanes negative), U and V (A and B with unit scales). poses: "in" lines
// (name, fields) and "op" lines (index, fields): root, the four goal
// transforms (t, q, s each), 52 muscles, left and right finger muscles.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/human/HumanPoseAlgebra.h"

#include <cmath>

namespace probe
{
using namespace sarvel;

namespace
{
// Builds human poses from sine and cosine formulas, runs the pose algebra on them and prints
// inputs and results as comma-separated lines. MadeTransform feeds MadePose, which fills a whole
// pose from one seed, and PrintPose writes a pose in a fixed field order. ProbeHumanPoses prints
// its five inputs first and then numbers the results with a running index, so the order of the
// calls is what ties an "op" line to its operation.
xform MadeTransform(float k)
{
    return xform(float4(std::sin(k), std::cos(1.3f * k), 0.5f * std::sin(2.1f * k), 0.0f),
                 normalize4(float4(std::sin(0.7f * k), 0.4f, std::cos(1.9f * k), 1.0f + 0.3f * std::sin(k))),
                 float4(1.0f + 0.2f * std::sin(k), k > 3.0f ? -0.8f : 1.1f, 0.9f, 1.0f));
}

// Goal g is made from seed + 0.9 * (g + 1), and the y scale turns negative once that value passes
// 3. Seed 0.4 gives 1.3, 2.2, 3.1 and 4.0, so the last two goals of A have a negative y scale
// while its root does not.
HumanPose MadePose(float seed)
{
    HumanPose pose;
    pose.m_RootX = MadeTransform(seed);
    for (int g = 0; g < kHumanGoalCount; ++g)
        pose.m_GoalArray[g].m_X = MadeTransform(seed + 0.9f * static_cast<float>(g + 1));
    for (int i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = std::sin(1.3f * static_cast<float>(i) + seed);
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = std::cos(0.7f * static_cast<float>(i) + seed);
        pose.m_RightHandPose.m_DoFArray[i] = std::sin(0.9f * static_cast<float>(i) - seed);
    }
    return pose;
}

void PrintPose(const char* kind, const char* name, const HumanPose& pose)
{
    std::printf("%s,%s", kind, name);
    PrintXform(pose.m_RootX);
    for (const HumanGoal& goal : pose.m_GoalArray)
        PrintXform(goal.m_X);
    for (float v : pose.m_DoFArray)
        PrintFloat(v);
    for (float v : pose.m_LeftHandPose.m_DoFArray)
        PrintFloat(v);
    for (float v : pose.m_RightHandPose.m_DoFArray)
        PrintFloat(v);
    std::printf("\n");
}
} // namespace

int ProbeHumanPoses()
{
    const HumanPose a = MadePose(0.4f), b = MadePose(2.2f), c = MadePose(4.1f);
    HumanPose u = a, v = b;
    // Part 0 is the root and parts 1 to 4 are goals 0 to 3, hence the part - 1.
    for (int part = 0; part < 5; ++part)
    {
        (part == 0 ? u.m_RootX : u.m_GoalArray[part - 1].m_X).s = float4(1.0f);
        (part == 0 ? v.m_RootX : v.m_GoalArray[part - 1].m_X).s = float4(1.0f);
    }
    // q and -q are the same rotation, yet a plain half-and-half sum of them is zero. Operation 8
    // blends this pair to show how opposite signs are handled.
    HumanPose flipped = a;
    flipped.m_RootX.q = -flipped.m_RootX.q;
    PrintPose("in", "A", a);
    PrintPose("in", "B", b);
    PrintPose("in", "C", c);
    PrintPose("in", "U", u);
    PrintPose("in", "V", v);

    HumanPoseMask partial;
    for (uint32_t bit : {0u, 53u, 55u, 57u})
        partial.Set(bit, true);
    for (uint32_t bit = 1; bit <= 20; ++bit)
        partial.Set(bit, true);
    HumanPoseMask noRoot;
    HumanPoseMaskSetFull(noRoot);
    noRoot.Set(0, false);
    HumanPoseMask full;
    HumanPoseMaskSetFull(full);

    int index = 0;
    char name[16];
    const auto print = [&](const HumanPose& pose) {
        std::snprintf(name, sizeof name, "%d", index++);
        PrintPose("op", name, pose);
    };
    HumanPose out;
    HumanPoseAdd(out, a, b);
    print(out);
    HumanPoseSub(out, a, b);
    print(out);
    HumanPoseWeight(out, a, 0.35f);
    print(out);
    HumanPoseWeight(out, a, 0.0f);
    print(out);
    // Mirroring works in place, so out must start as a copy of A. Operation 5 mirrors the result
    // of operation 4 again and can be held against A.
    out = a;
    HumanPoseMirror(out);
    print(out);
    HumanPoseMirror(out);
    print(out);
    {
        const HumanPose* poses[] = {&a, &b, &c};
        // These weights add up to 0.9 and the next blend has a single 0.5, so both cover a total
        // below one.
        const float weights[] = {0.5f, 0.3f, 0.1f};
        HumanPoseBlend(out, poses, weights, 3);
        print(out);
        const float half = 0.5f;
        HumanPoseBlend(out, poses, &half, 1);
        print(out);
        const HumanPose* pair[] = {&a, &flipped};
        const float halves[] = {0.5f, 0.5f};
        HumanPoseBlend(out, pair, halves, 2);
        print(out);
    }
    out = a;
    HumanPoseBlendOverride(out, b, 0.4f, partial);
    print(out);
    out = a;
    HumanPoseBlendOverride(out, c, 0.7f, full);
    print(out);
    out = a;
    HumanPoseBlendOverride(out, b, 1.0f, noRoot);
    print(out);
    out = a;
    HumanPoseBlendAdditive(out, b, 0.6f, partial);
    print(out);
    // The difference of U and V is laid over V at full weight, so operation 13 can be compared
    // with U.
    HumanPose difference;
    HumanPoseSub(difference, u, v);
    out = v;
    HumanPoseBlendAdditive(out, difference, 1.0f, full);
    print(out);
    out = a;
    HumanPoseBlendOverride(out, b, 0.0f, full);
    print(out);
    return 0;
}
} // namespace probe

// Twist sharing on the humanoid (node i is human bone i), over its
// reference pose with every local rotation turned by a fixed offset of its
// own. twist: per case, "in" and "out" lines: case, node, local rotation
// before and after. Case 0 is the full pass with the human's settings;
// the others are single shares (bone, child, share) listed below.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/human/HumanTwist.h"

#include <cmath>

namespace probe
{
using namespace sarvel;

namespace
{
struct SingleShare
{
    int32_t bone, child;
    float share;
};

constexpr SingleShare kSingleShares[] = {
    {kLeftLowerArm, kLeftHand, 1.0f},
    {kLeftLowerArm, kLeftHand, 0.0f},
    {kLeftLowerArm, kLeftHand, 0.35f},
    {kRightUpperLeg, kRightLowerLeg, 0.2f},
    {kLeftUpperArm, kLeftLowerArm, 0.7f},
};

void PrintRotations(const char* kind, int index, const SkeletonPose& pose)
{
    for (uint32_t node = 0; node < pose.m_Count; ++node)
    {
        std::printf("%s,%d,%u", kind, index, node);
        for (int i = 0; i < 4; ++i)
            PrintFloat(pose.m_X[node].q[i]);
        std::printf("\n");
    }
}
} // namespace

int ProbeTwist()
{
    Image image;
    const AvatarConstant* avatar = LoadValid("skeleton-humanoid.avatar", image, ValidateAvatar);
    if (avatar == nullptr)
        return 1;
    const Human* human = avatar->m_Human.Get();
    const Skeleton* skeleton = human->m_Skeleton.Get();
    memory::SarvelAllocator allocator(kMemAnimation);
    SkeletonPose* start = CreateSkeletonPose(skeleton, allocator);
    SkeletonPose* local = CreateSkeletonPose(skeleton, allocator);
    SkeletonPose* work = CreateSkeletonPose(skeleton, allocator);
    SkeletonPoseCopy(avatar->m_AvatarSkeletonPose.Get(), start);
    for (uint32_t node = 0; node < start->m_Count; ++node)
    {
        const float a = static_cast<float>(node + 1);
        const float4 offset = normalize4(float4(0.6f * std::sin(a), 0.3f * std::cos(1.7f * a), 0.2f, 1.0f));
        start->m_X[node].q = normalize4(qmul(start->m_X[node].q, offset));
    }
    const int cases = 1 + static_cast<int>(sizeof(kSingleShares) / sizeof(kSingleShares[0]));
    for (int index = 0; index < cases; ++index)
    {
        SkeletonPoseCopy(start, local);
        PrintRotations("in", index, *local);
        if (index == 0)
            HumanTwistPass(human, local, work);
        else
        {
            const SingleShare& single = kSingleShares[index - 1];
            HumanTwistShare(human, local, work, single.bone, single.child, float4(single.share));
        }
        PrintRotations("out", index, *local);
    }
    DestroySkeletonPose(work, allocator);
    DestroySkeletonPose(local, allocator);
    DestroySkeletonPose(start, allocator);
    return 0;
}
} // namespace probe

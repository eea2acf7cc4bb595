// Node axes set up from a pose, their degenerate frames, and bone-axis
// alignment; the pose and axis formulas themselves are checked by the
// Python oracles.

#include "Runtime/animation/sarvel/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sarvel;

namespace
{
struct Chain
{
    memory::ChainedAllocator arena{4096};
    Skeleton* skeleton;
    SkeletonPose* global;

    // Root, a node with axes, its child `offset` away.
    explicit Chain(float4 offset)
    {
        skeleton = CreateSkeleton(3, 1, arena);
        skeleton->m_Node[0].m_ParentId = -1;
        skeleton->m_Node[1].m_ParentId = 0;
        skeleton->m_Node[1].m_AxesId = 0;
        skeleton->m_Node[2].m_ParentId = 1;
        global = CreateSkeletonPose(skeleton, arena);
        for (uint32_t i = 0; i < 3; ++i)
            global->m_X[i] = xform();
        global->m_X[1].t = float4(1.0f, 0.0f, 0.0f, 0.0f);
        global->m_X[2].t = global->m_X[1].t + offset;
    }
};

AxesDescription Description(float mainX, float mainY, float mainZ)
{
    AxesDescription d{};
    const float pre[4] = {0.0f, 0.0f, 0.0f, 1.0f}, main[4] = {mainX, mainY, mainZ, 0.0f};
    const float lo[4] = {-40.0f, -30.0f, 0.0f, 0.0f}, hi[4] = {40.0f, 30.0f, 60.0f, 0.0f};
    const float sgn[4] = {1.0f, -1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
    {
        d.m_PreQ[i] = pre[i];
        d.m_MainAxis[i] = main[i];
        d.m_Min[i] = lo[i];
        d.m_Max[i] = hi[i];
        d.m_Sgn[i] = sgn[i];
    }
    d.m_Type = kSwingAfterTwist;
    d.m_Selector = 0;
    return d;
}

void ExpectNear(float4 got, float4 expected, const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-5f) << what << " lane " << i;
}
} // namespace

TEST(SarvelSkeletonAxes, TheFrameTurnsTheBoneAxisOntoTheDirectionToTheChild)
{
    struct Case
    {
        float4 offset;
        float lengthFactor;
        int32_t keepSide;
        float4 direction;
        float length;
    };
    const Case cases[] = {
        {float4(0.0f, 2.0f, 0.0f, 0.0f), 1.0f, 1, float4(0.0f, 1.0f, 0.0f, 0.0f), 2.0f},
        // A negative factor points the bone axis away from the child.
        {float4(0.0f, 2.0f, 0.0f, 0.0f), -0.5f, 1, float4(0.0f, -1.0f, 0.0f, 0.0f), 1.0f},
        {float4(0.5f, 0.5f, 0.5f, 0.0f), 1.0f, 0, float4(0.57735027f, 0.57735027f, 0.57735027f, 0.0f), 0.8660254f},
    };
    for (const Case& c : cases)
    {
        Chain chain(c.offset);
        EXPECT_TRUE(SkeletonSetupAxes(chain.skeleton, chain.global, Description(0.0f, 0.0f, 1.0f), 1, 2, c.keepSide,
                                      c.lengthFactor));
        const Axes& axes = chain.skeleton->m_AxesArray[0];
        ExpectNear(qrotate(axes.m_PostQ, float4(1.0f, 0.0f, 0.0f, 0.0f)), c.direction, "bone axis");
        EXPECT_NEAR(dot4(axes.m_PostQ, axes.m_PostQ).x(), 1.0f, 1e-5f);
        EXPECT_NEAR(axes.m_Length, c.length, 1e-5f);
        EXPECT_NEAR(axes.m_Limit.m_Max.z(), 60.0f * 3.14159265f / 180.0f, 1e-5f);
        // The other side mirrors the x and z signs.
        const float4 signs = c.keepSide == 0 ? float4(-1.0f, -1.0f, -1.0f, -1.0f) : float4(1.0f, -1.0f, 1.0f, 1.0f);
        ExpectNear(axes.m_Sgn, signs, "signs");
    }
}

TEST(SarvelSkeletonAxes, ADegenerateDirectionGivesTheIdentityFrameAndFalse)
{
    // The child on the node itself, and a main axis along the bone.
    const float4 offsets[2] = {float4(0.0f, 0.0f, 0.0f, 0.0f), float4(0.0f, 0.0f, 3.0f, 0.0f)};
    for (const float4& offset : offsets)
    {
        Chain chain(offset);
        EXPECT_FALSE(
            SkeletonSetupAxes(chain.skeleton, chain.global, Description(0.0f, 0.0f, 1.0f), 1, 2, 1, 1.0f));
        const Axes& axes = chain.skeleton->m_AxesArray[0];
        ExpectNear(axes.m_PostQ, float4(0.0f, 0.0f, 0.0f, 1.0f), "post");
        ExpectNear(axes.m_PreQ, float4(0.0f, 0.0f, 0.0f, 1.0f), "pre");
        // The values still round-trip through the identity frame.
        const float4 values(0.2f, -0.3f, 0.4f, 0.0f);
        const float4 back = QuaternionToAxes(axes, AxesToQuaternion(axes, values));
        ExpectNear(back, values, "round trip");
    }
    // A node without axes has nothing to set up.
    Chain chain(float4(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(SkeletonSetupAxes(chain.skeleton, chain.global, Description(0.0f, 0.0f, 1.0f), 2, -1, 1, 1.0f));
}

TEST(SarvelSkeletonAxes, AlignmentLeavesAZeroOrOppositeRotationAsItIs)
{
    Chain chain(float4(0.0f, 1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(SkeletonSetupAxes(chain.skeleton, chain.global, Description(0.0f, 0.0f, 1.0f), 1, 2, 1, 1.0f));
    const float4 reference(0.0f, 0.0f, 0.0f, 1.0f);
    float4 zero(0.0f, 0.0f, 0.0f, 0.0f);
    SkeletonAlignBoneAxis(chain.skeleton, reference, zero, 1);
    ExpectNear(zero, float4(0.0f, 0.0f, 0.0f, 0.0f), "zero");

    // Half a turn about an axis across the bone: no shortest arc.
    const Axes& axes = chain.skeleton->m_AxesArray[0];
    const float4 across = qrotate(axes.m_PostQ, float4(0.0f, 0.0f, 1.0f, 0.0f));
    float4 opposite(across.x(), across.y(), across.z(), 0.0f);
    const float4 before = opposite;
    SkeletonAlignBoneAxis(chain.skeleton, reference, opposite, 1);
    ExpectNear(opposite, before, "opposite");
    EXPECT_FALSE(std::isnan(opposite.x()));

    // A rotation that tilts the bone gets its axis back onto the reference's.
    float4 tilted = normalize4(float4(0.0f, 0.0f, 0.3f, 1.0f));
    SkeletonAlignBoneAxis(chain.skeleton, reference, tilted, 1);
    ExpectNear(qrotate(qmul(tilted, axes.m_PostQ), float4(1.0f, 0.0f, 0.0f, 0.0f)),
               qrotate(axes.m_PostQ, float4(1.0f, 0.0f, 0.0f, 0.0f)), "aligned");
}

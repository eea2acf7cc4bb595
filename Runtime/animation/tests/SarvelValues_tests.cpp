// Value arrays: grouping by type, layer blending with the unwritten mask,
// the weighted blend, the human pose masks, and parameter damping.

#include "Runtime/animation/sarvel/damping/Damper.h"
#include "Runtime/animation/sarvel/human/Human.h"
#include "Runtime/animation/sarvel/values/ValueArray.h"

#include <gtest/gtest.h>

using namespace sarvel;

namespace
{
// A fresh set of arrays for each test or case, because blending changes both output and unwritten.
// The arrays are created from the arena, which therefore has to live as long as they do; holding
// it as a member of the same struct ensures that.
struct Arrays
{
    memory::ChainedAllocator arena{4096};
    ValueArrayConstant* constant;
    ValueArray* defaults;
    ValueArray* layer;
    ValueArray* output;
    ValueArrayMask* mask;
    ValueArrayMask* unwritten;

    Arrays()
    {
        // The order mixes the types on purpose. Values 0 and 4 become float slots 0 and 1, and the
        // trigger and the bool share the bool group, so a value's position in this list differs
        // from its slot.
        const uint32_t types[] = {kFloatType, kTriggerType, kIntType, kBoolType, kFloatType, kPositionType};
        constant = CreateValueArrayConstant(types, 6, arena);
        defaults = CreateValueArray(constant, arena);
        layer = CreateValueArray(constant, arena);
        output = CreateValueArray(constant, arena);
        mask = CreateValueArrayMask(constant, arena);
        unwritten = CreateValueArrayMask(constant, arena);
        // Both masks start full: the layer may write every value, and no value of the output
        // counts as written yet.
        SetValueArrayMask(mask, true);
        SetValueArrayMask(unwritten, true);
        defaults->m_FloatValues[0] = 10.0f;
        defaults->m_FloatValues[1] = -4.0f;
        defaults->m_IntValues[0] = 7;
        defaults->m_PositionValues[0] = float4(1.0f, 1.0f, 1.0f, 0.0f);
        layer->m_FloatValues[0] = 20.0f;
        layer->m_FloatValues[1] = 4.0f;
        layer->m_IntValues[0] = 3;
        layer->m_PositionValues[0] = float4(3.0f, -1.0f, 0.0f, 0.0f);
    }
};
} // namespace

TEST(SarvelValueArray, GroupsValuesByTypeWithTriggersAmongTheBools)
{
    Arrays a;
    const ValueGroupCounts counts = CountValueGroups(*a.constant);
    EXPECT_EQ(counts.floats, 2u);
    EXPECT_EQ(counts.bools, 2u);
    EXPECT_EQ(counts.ints, 1u);
    EXPECT_EQ(counts.positions, 1u);
    EXPECT_EQ(a.constant->m_ValueArray[1].m_Index, 0u); // the trigger: bool slot 0
    EXPECT_EQ(a.constant->m_ValueArray[3].m_Index, 1u); // the bool: slot 1
    EXPECT_EQ(a.constant->m_ValueArray[4].m_Index, 1u); // the second float
    EXPECT_EQ(a.defaults->m_BoolCount, 2u);
}

TEST(SarvelValueArray, ABlendedLayerStartsFromTheDefaultsWhereNothingWroteYet)
{
    // Each case blends 10 towards 20 for the float and chooses between 7 and 3 for the int. At
    // 0.51 the float is 10 + 0.51 * 10 = 15.1 and the int is already the layer's 3; at 0.5 it is
    // still the default 7.
    struct Case
    {
        float weight;
        int expectedInt;
        float expectedFloat;
    };
    // Ints take the layer's value above a weight of 0.5 only.
    const Case cases[] = {{1.0f, 3, 20.0f}, {0.5f, 7, 15.0f}, {0.51f, 3, 15.1f}, {0.0f, 7, 10.0f}};
    for (const Case& c : cases)
    {
        Arrays a;
        a.output->m_FloatValues[0] = 999.0f; // stale: the unwritten mask says to read the default
        a.output->m_IntValues[0] = 999;
        ValueArrayBlendLayer(a.defaults, a.layer, a.mask, c.weight, false, a.output, a.unwritten);
        EXPECT_EQ(a.output->m_IntValues[0], c.expectedInt) << c.weight;
        EXPECT_NEAR(a.output->m_FloatValues[0], c.expectedFloat, 1e-4f) << c.weight;
        // Cleared even at weight 0, where the output received the default 10 instead of the stale
        // 999. From then on the slot counts as written.
        EXPECT_EQ(a.unwritten->m_FloatValues[0], 0u);
        // A second layer now builds on what the first wrote.
        ValueArrayBlendLayer(a.defaults, a.layer, a.mask, 0.5f, true, a.output, a.unwritten);
        // The additive call adds 0.5 * 20 = 10 to what is there, without starting from the default
        // again. After the 0.5 case the float goes from 15 to 25.
        EXPECT_NEAR(a.output->m_FloatValues[0], c.expectedFloat + 10.0f, 1e-4f) << c.weight;
    }
    // A value the layer's mask leaves out keeps its old output of 5, and its unwritten flag stays
    // set, so a later layer would still start from the default.
    Arrays masked;
    masked.output->m_FloatValues[1] = 5.0f;
    masked.mask->m_FloatValues[1] = 0;
    ValueArrayBlendLayer(masked.defaults, masked.layer, masked.mask, 1.0f, false, masked.output, masked.unwritten);
    EXPECT_EQ(masked.output->m_FloatValues[1], 5.0f);
    EXPECT_EQ(masked.unwritten->m_FloatValues[1], 1u);
}

TEST(SarvelValueArray, TheWeightedBlendFillsFromTheDefaultsOnlyBelowAWeightOfOne)
{
    Arrays a;
    const ValueArray* arrays[2] = {a.layer, a.defaults};
    const float under[2] = {0.25f, 0.25f};
    ValueArrayWeightedBlend(a.defaults, a.output, arrays, under, 2, a.mask);
    // The weights add up to 0.5, so the defaults supply the other half: 5 + 2.5 + 5 = 12.5.
    EXPECT_NEAR(a.output->m_FloatValues[0], 0.25f * 20 + 0.25f * 10 + 0.5f * 10, 1e-5f);
    EXPECT_EQ(a.output->m_IntValues[0], 3); // the first of the equal weights
    const float over[2] = {0.8f, 0.4f};
    ValueArrayWeightedBlend(a.defaults, a.output, arrays, over, 2, a.mask);
    // The weights add up to 1.2 and are used as they are, without scaling them down: 16 + 4 = 20.
    // Nothing comes from the defaults here.
    EXPECT_NEAR(a.output->m_FloatValues[0], 0.8f * 20 + 0.4f * 10, 1e-5f);
    EXPECT_NEAR(a.output->m_PositionValues[0].x(), 0.8f * 3 + 0.4f * 1, 1e-5f);
    EXPECT_EQ(a.output->m_IntValues[0], 3);
}

TEST(SarvelHumanPose, MaskedCopiesClearWhatTheMaskLeavesOut)
{
    HumanPose source, destination;
    // Every source muscle is nonzero, so a 0 in the destination can't have been copied from the
    // source.
    for (int i = 0; i < kHumanMuscleCount; ++i)
        source.m_DoFArray[i] = static_cast<float>(i + 1);
    source.m_LeftHandPose.m_DoFArray[3] = 0.5f;
    source.m_RootX.t = float4(1.0f, 2.0f, 3.0f, 0.0f);
    // A leftover value in a muscle the mask leaves out; it has to become 0 and not survive the
    // copy.
    destination.m_DoFArray[0] = 42.0f;
    HumanPoseMask mask;
    mask.Set(2, true); // muscle 1
    mask.Set(57, true);
    HumanPoseCopyMasked(destination, source, mask);
    EXPECT_EQ(destination.m_DoFArray[0], 0.0f);
    EXPECT_EQ(destination.m_DoFArray[1], 2.0f);
    // Bits 2 and 57 are the only ones set, and they are enough to carry the left hand's value
    // over, while the root below is cleared.
    EXPECT_EQ(destination.m_LeftHandPose.m_DoFArray[3], 0.5f);
    EXPECT_EQ(destination.m_RootX.t.x(), 0.0f);

    HumanPoseMask full;
    HumanPoseMaskSetFull(full);
    EXPECT_TRUE(HumanPoseMaskIsFull(full));
    EXPECT_TRUE(HumanPoseMaskHasLegs(full));
    full.Set(34, false); // the last leg muscle bit
    EXPECT_FALSE(HumanPoseMaskHasLegs(full));
    EXPECT_FALSE(HumanPoseMaskIsFull(full));
}

TEST(SarvelDamper, StepsCoverTheirShareOfTheRemainingDistance)
{
    struct Case
    {
        float dampTime, value, target, deltaTime;
        int steps;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 10.0f, 1.0f, 1, 5.0f},     // dt equal to the damp time: half way
        {1.0f, 0.0f, 10.0f, 1.0f, 2, 7.5f},     // then half the rest
        {0.5f, 2.0f, 4.0f, -0.5f, 1, 3.0f},     // a negative delta counts as its size
        {0.0f, 2.0f, 4.0f, 0.1f, 1, 4.0f},      // no damp time: jump
        {-1.0f, 2.0f, 4.0f, 0.1f, 1, 4.0f},     // a negative damp time too
        {0.3f, 2.0f, 4.0f, 0.0f, 3, 2.0f},      // no time passes: no change
        {0.25f, -1.0f, 1.0f, 0.75f, 1, 0.5f},   // 3/4 of the distance
    };
    for (const Case& c : cases)
    {
        Damper damper{c.dampTime, c.value};
        // The damper keeps its value between steps, so each step works on the distance that is
        // left: 0 goes to 5, then to 7.5.
        for (int i = 0; i < c.steps; ++i)
            damper.Step(c.target, c.deltaTime);
        EXPECT_FLOAT_EQ(damper.m_Value, c.expected) << c.dampTime << " " << c.deltaTime << " x" << c.steps;
    }
}

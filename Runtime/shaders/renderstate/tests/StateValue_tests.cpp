/*
 * Checks how render-state values turn into the numbers a device state takes. A small in-memory
 * sheet stands in for a material's properties, and the Resolve functions read it through the
 * PropertyValueSource interface. The cases cover the limits: fractions, negatives, floats outside
 * the int range, NaN and properties that were never set. The last test needs no sheet, since it
 * compares the stored records themselves.
 */
#include "Runtime/shaders/renderstate/RenderStateEnums.h"
#include "Runtime/shaders/renderstate/StateValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>

using namespace Tintora;

namespace
{
// A sheet of a few properties; absent ones read 0, as sheets answer.
class FixtureSheet : public PropertyValueSource
{
public:
    std::map<ShaderPropertyID, float> values;
    std::map<ShaderPropertyID, Vector4f> vectors;

    float GetValueProp(ShaderPropertyID id) const override
    {
        auto found = values.find(id);
        return found != values.end() ? found->second : 0.0f;
    }
    Vector4f GetVectorProp(ShaderPropertyID id) const override
    {
        auto found = vectors.find(id);
        return found != vectors.end() ? found->second : Vector4f::zero;
    }
};

constexpr ShaderPropertyID kHeld = 7;
// No test stores this ID in a sheet, so reading it takes the not-found branch and gives 0.
constexpr ShaderPropertyID kAbsent = 8;
} // namespace

TEST(StateValue, PropertyValuesAreTruncatedAndClampedToTheirStatesRange)
{
    struct Case
    {
        float held;
        int max;
        int expected;
    };
    // Truncation comes before the clamp: 12.7 becomes 12 and then 10, while -0.9 becomes 0. 3e9
    // does not fit an int, so it must saturate before the clamp brings it to 2.
    const Case cases[] = {
        {12.7f, kBlendFactorMax, 10},
        {-3.0f, kBlendFactorMax, 0},
        {5.9f, kBlendFactorMax, 5},
        {-0.9f, kCompareFunctionMax, 0},
        {21.0f, kBlendOperationMax, 20},
        {16.0f, kColorWriteAll, 15},
        {7.99f, kStencilOperationMax, 7},
        {3e9f, kCullModeMax, 2},
        {-3e9f, kCullModeMax, 0},
        {std::numeric_limits<float>::quiet_NaN(), kBlendFactorMax, 0},
    };
    for (const Case& c : cases)
    {
        FixtureSheet sheet;
        sheet.values[kHeld] = c.held;
        EXPECT_EQ(ResolveClamped(StateValue::Property(kHeld), sheet, c.max), c.expected) << c.held;
    }

    FixtureSheet empty;
    EXPECT_EQ(ResolveClamped(StateValue::Property(kAbsent), empty, kCullModeMax), kCullOff)
        << "a property in neither sheet reads 0";
    EXPECT_EQ(ResolveClamped(StateValue::Constant(kBlendSrcAlpha), empty, kBlendFactorMax), kBlendSrcAlpha)
        << "a constant is its own value";
}

TEST(StateValue, BooleansTruncatedValuesAndMasks)
{
    FixtureSheet sheet;
    // Truncation would turn this into 0, so the check shows that the float itself is compared with
    // zero.
    sheet.values[kHeld] = 0.0001f;
    EXPECT_TRUE(ResolveBool(StateValue::Property(kHeld), sheet));
    EXPECT_FALSE(ResolveBool(StateValue::Property(kAbsent), sheet));

    struct Case
    {
        float held;
        int truncated;
        int mask8;
    };
    // The mask is taken from the truncated integer: -3 ends in the bits 0xFD, which is 253, and
    // 256 has no low bits set, which gives 0.
    const Case cases[] = {
        {-3.7f, -3, 253}, {511.0f, 511, 255}, {256.5f, 256, 0}, {3e10f, INT_MAX, 255}, {-3e10f, INT_MIN, 0},
    };
    for (const Case& c : cases)
    {
        sheet.values[kHeld] = c.held;
        EXPECT_EQ(ResolveTruncated(StateValue::Property(kHeld), sheet), c.truncated) << c.held;
        EXPECT_EQ(ResolveMask8(StateValue::Property(kHeld), sheet), c.mask8) << c.held;
    }
    sheet.values[kHeld] = 0.25f;
    EXPECT_EQ(Resolve(StateValue::Property(kHeld), sheet), 0.25f) << "floats as they are";
}

TEST(StateValue, VectorsResolveWholeOrComponentByComponent)
{
    FixtureSheet sheet;
    sheet.values[kHeld] = 0.5f;
    // The same ID holds a float and a vector, so the results show which of the two getters was
    // asked.
    sheet.vectors[kHeld] = Vector4f(1, 2, 3, 4);

    EXPECT_EQ(Resolve(VectorValue::Property(kHeld), sheet), Vector4f(1, 2, 3, 4));
    const VectorValue mixed = {StateValue::Constant(0.25f), StateValue::Property(kHeld), StateValue::Property(kAbsent),
                               StateValue::Constant(1), kNoProperty};
    EXPECT_EQ(Resolve(mixed, sheet), Vector4f(0.25f, 0.5f, 0, 1));
}

TEST(StateValue, AStencilGroupIsUnsetOnlyAsConstantAlwaysKeepKeepKeep)
{
    EXPECT_TRUE(StencilOpValues::Default().IsUnset());
    StencilOpValues replaced = StencilOpValues::Default();
    replaced.passOperation = StateValue::Constant(kStencilReplace);
    EXPECT_FALSE(replaced.IsUnset());
    StencilOpValues byProperty = StencilOpValues::Default();
    // Property() stores value 0 and the ID, so the group differs from the default whatever the
    // sheet holds.
    byProperty.comparison = StateValue::Property(kHeld);
    EXPECT_FALSE(byProperty.IsUnset()) << "a property may hold anything";
}

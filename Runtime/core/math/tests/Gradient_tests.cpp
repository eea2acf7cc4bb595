/*
 * Checks that a gradient stores colour and alpha keys as bytes with 16-bit times, evaluates them
 * in fixed point and flattens them into a sample table. Key sets go in as floats through the
 * setters, and the tests read back the packed keys, the evaluated colours or the table and compare
 * them with exact integers. Colour key i and alpha key i share one packed entry, while their times
 * and counts are separate, so several tests set one kind and verify that the other is untouched.
 * The table tests rebuild the expected reciprocals from the gaps between neighbouring times.
 */
#include "Runtime/core/math/Gradient.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

// gtest finds this operator by argument-dependent lookup when a comparison fails, so it stays
// outside the unnamed namespace. The casts to int print the channels as numbers; byte-sized ones
// would come out as characters.
std::ostream& operator<<(std::ostream& out, const ColorRGBA32& c)
{
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

namespace
{
constexpr float kGradientNaN = std::numeric_limits<float>::quiet_NaN();

// Initialised as {colours, alphas}. The two lists may differ in length, since the gradient counts
// them separately.
struct Keys
{
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
};

Gradient MakeGradient(const Keys& keys)
{
    Gradient gradient;
    gradient.SetKeys(keys.colors.data(), static_cast<int>(keys.colors.size()), keys.alphas.data(),
                     static_cast<int>(keys.alphas.size()));
    return gradient;
}

// Alpha is fixed at 1 because the gradient takes its alpha from the alpha keys; a colour key reads
// back with alpha 1.
GradientColorKey Color(float r, float g, float b, float time)
{
    return GradientColorKey{ColorRGBAf(r, g, b, 1.0f), time};
}

const ColorRGBA32 kWhite(255, 255, 255, 255);
} // namespace

TEST(Gradient, DefaultIsOpaqueWhite)
{
    const Gradient gradient;
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 2);
    // Times below 0, above 1 and NaN must still give a defined colour.
    for (float t : {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 2.0f, kGradientNaN})
        EXPECT_EQ(gradient.Evaluate(t), kWhite) << t;
    // Slots past the two default keys are all zero, alpha included, so they differ from an opaque
    // black key.
    for (int i = 2; i < Gradient::kMaxKeys; ++i)
    {
        EXPECT_EQ(gradient.GetKey(i), ColorRGBA32(0, 0, 0, 0));
        EXPECT_EQ(gradient.GetColorTime(i), 0);
        EXPECT_EQ(gradient.GetAlphaTime(i), 0);
    }

    GradientSampleTable table;
    gradient.BuildSampleTable(table);
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.times[0], 0u);
    EXPECT_EQ(table.times[1], 65535u);
    EXPECT_EQ(table.colors[0], kWhite);
    EXPECT_EQ(table.colors[1], kWhite);
    // The segment spans the whole range: 16777216 / 65535 is cut to 256, and adding 1 gives 257.
    EXPECT_EQ(table.reciprocals[1], 257u);
}

TEST(Gradient, ConvertsFloatsToBytesAndTimeFractions)
{
    // One float is used as channel and as time. Both are clamped to 0..1 and rounded to nearest:
    // 0.5 * 255 = 127.5 gives 128, 0.25 * 65535 = 16383.75 gives 16384. NaN becomes 0.
    struct Case
    {
        float value;
        int byte;
        int time;
    } cases[] = {
        {0.0f, 0, 0},   {1.0f, 255, 65535},   {1.5f, 255, 65535}, {-0.2f, 0, 0},
        {0.5f, 128, 32768}, {0.2f, 51, 13107}, {0.25f, 64, 16384}, {kGradientNaN, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        Gradient gradient;
        // The second key's time of 2 clamps to 65535, so the key under test stays at index 0. For
        // the values 1 and 1.5 both times are 65535, and only the stable order keeps it first.
        // Blue tells the two apart: 255 against 0.
        const GradientColorKey colors[] = {Color(c.value, 0.0f, 1.0f, c.value), Color(0.0f, 0.0f, 0.0f, 2.0f)};
        const GradientAlphaKey alphas[] = {{c.value, c.value}, {0.0f, 2.0f}};
        gradient.SetKeys(colors, 2, alphas, 2);
        EXPECT_EQ(gradient.GetKey(0).r, c.byte);
        EXPECT_EQ(gradient.GetKey(0).b, 255);
        EXPECT_EQ(gradient.GetKey(0).a, c.byte);
        EXPECT_EQ(gradient.GetColorTime(0), c.time);
        EXPECT_EQ(gradient.GetAlphaTime(0), c.time);

        // Read back as scripts see it.
        EXPECT_FLOAT_EQ(gradient.GetColorKey(0).color.r, c.byte / 255.0f);
        EXPECT_EQ(gradient.GetColorKey(0).color.a, 1.0f);
        EXPECT_FLOAT_EQ(gradient.GetColorKey(0).time, c.time / 65535.0f);
        EXPECT_FLOAT_EQ(gradient.GetAlphaKey(0).alpha, c.byte / 255.0f);
        EXPECT_FLOAT_EQ(gradient.GetAlphaKey(0).time, c.time / 65535.0f);
    }
}

TEST(Gradient, ColorKeySetter)
{
    // Nine keys with falling times: the first eight are kept, then sorted.
    const float nineTimes[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    // Reds rise as times fall, so each red identifies its key after sorting. The ninth key, time
    // 0.1 and red 0.8, is dropped although it would sort first; the result therefore starts at 0.2
    // * 65535 = 13107 with red 179.
    const float nineReds[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    std::vector<GradientColorKey> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back(Color(nineReds[i], 0.0f, 0.0f, nineTimes[i]));

    struct Case
    {
        const char* name;
        std::vector<GradientColorKey> keys;
        // Passed separately from the vector so that a negative count can be tried; it acts like an
        // empty list and gives white at both ends. A single key is spread to times 0 and 65535,
        // and its own time is lost.
        int count;
        // The length of this list is also the expected key count.
        std::vector<int> times;
        std::vector<int> reds;
    } cases[] = {
        {"one key", {Color(1, 0, 0, 0.3f)}, 1, {0, 65535}, {255, 255}},
        {"no keys", {}, 0, {0, 65535}, {255, 255}},
        {"negative count", {Color(0, 0, 0, 0.5f)}, -3, {0, 65535}, {255, 255}},
        {"out of order", {Color(1, 0, 0, 1.0f), Color(0, 0, 0, 0.0f)}, 2, {0, 65535}, {0, 255}},
        {"equal times keep their order",
         {Color(0.2f, 0, 0, 0.5f), Color(0.4f, 0, 0, 0.5f), Color(0.6f, 0, 0, 0.2f)},
         3,
         {13107, 32768, 32768},
         {153, 51, 102}},
        {"nine keys", nine, 9, {13107, 19661, 26214, 32768, 39321, 45875, 52428, 58982}, {179, 153, 128, 102, 77, 51, 26, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Gradient gradient;
        // Distinct alphas show that the colour setter leaves them where they are.
        const GradientAlphaKey alphas[] = {{0.0f, 0.0f}, {0.2f, 0.1f}, {0.4f, 0.2f}, {0.6f, 0.3f},
                                           {0.8f, 0.4f}, {1.0f, 0.5f}, {0.1f, 0.6f}, {0.3f, 0.7f}};
        gradient.SetAlphaKeys(alphas, 8);
        // Snapshot of the alpha bytes before the colour setter runs, compared again afterwards.
        std::vector<int> alphaBytes;
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
            alphaBytes.push_back(gradient.GetKey(i).a);

        gradient.SetColorKeys(c.keys.data(), c.count);
        ASSERT_EQ(gradient.GetNumColorKeys(), static_cast<int>(c.times.size()));
        for (size_t i = 0; i < c.times.size(); ++i)
        {
            EXPECT_EQ(gradient.GetColorTime(int(i)), c.times[i]) << i;
            EXPECT_EQ(gradient.GetKey(int(i)).r, c.reds[i]) << i;
        }
        // Colour and alpha bytes lie in the same entries, so a setter that wrote whole entries
        // would fail here, also in slots beyond the new colour count.
        EXPECT_EQ(gradient.GetNumAlphaKeys(), 8);
        for (int i = 0; i < Gradient::kMaxKeys; ++i)
            EXPECT_EQ(gradient.GetKey(i).a, alphaBytes[size_t(i)]) << i;
    }
}

TEST(Gradient, AlphaKeySetter)
{
    // The mirror of the colour cases. In the last row the alphas 1, 0 and 0.2 at times 0.75, 0.25
    // and 0.5 sort to 0, 51 and 255.
    struct Case
    {
        const char* name;
        std::vector<GradientAlphaKey> keys;
        std::vector<int> times;
        std::vector<int> alphas;
    } cases[] = {
        {"one key", {{0.5f, 0.7f}}, {0, 65535}, {128, 128}},
        {"no keys", {}, {0, 65535}, {255, 255}},
        {"out of order", {{1.0f, 0.75f}, {0.0f, 0.25f}, {0.2f, 0.5f}}, {16384, 32768, 49151}, {0, 51, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Gradient gradient;
        // Channels at 0 or 1 in keys 1 and 2 make damage by the alpha setter visible in the checks
        // below.
        const GradientColorKey colors[] = {Color(0.2f, 0.4f, 0.6f, 0.0f), Color(1.0f, 0.0f, 0.2f, 0.5f),
                                           Color(0.0f, 1.0f, 1.0f, 1.0f)};
        gradient.SetColorKeys(colors, 3);
        gradient.SetAlphaKeys(c.keys.data(), static_cast<int>(c.keys.size()));
        ASSERT_EQ(gradient.GetNumAlphaKeys(), static_cast<int>(c.times.size()));
        for (size_t i = 0; i < c.times.size(); ++i)
        {
            EXPECT_EQ(gradient.GetAlphaTime(int(i)), c.times[i]) << i;
            EXPECT_EQ(gradient.GetKey(int(i)).a, c.alphas[i]) << i;
        }
        EXPECT_EQ(gradient.GetNumColorKeys(), 3);
        EXPECT_EQ(gradient.GetKey(1).r, 255);
        EXPECT_EQ(gradient.GetKey(1).b, 51);
        EXPECT_EQ(gradient.GetKey(2).g, 255);
    }
}

TEST(Gradient, EvaluatesInFixedPoint)
{
    // Halfway gives 127, not 128: the fraction is 128 of 256, and 255 * 128 / 256 = 127.5 is cut.
    // Likewise a quarter of the way gives 255 * 64 / 256 = 63.75, so 63. At time 1 the last key
    // comes back exactly, as 255.
    const Keys blackToWhite{{Color(0, 0, 0, 0), Color(1, 1, 1, 1)}, {{1, 0}, {1, 1}}};
    const Keys redToBlue{{Color(1, 0, 0, 0), Color(0, 0, 1, 1)}, {{1, 0}, {1, 1}}};
    const Keys threeColors{{Color(1, 0, 0, 0), Color(0, 1, 0, 0.5f), Color(0, 0, 1, 1)}, {{1, 0}, {1, 1}}};
    const Keys fadeOut{{Color(1, 1, 1, 0), Color(1, 1, 1, 1)}, {{1, 0}, {0, 1}}};
    const Keys fadeIn{{Color(1, 1, 1, 0), Color(1, 1, 1, 1)}, {{0, 0}, {1, 1}}};
    const Keys sameTime{{Color(0, 0, 0, 0.5f), Color(1, 1, 1, 0.5f)}, {{0, 0.5f}, {1, 0.5f}}};

    struct Case
    {
        const char* name;
        // Points to the key sets above, which live until the test ends.
        const Keys* keys;
        float time;
        ColorRGBA32 expected;
    } cases[] = {
        {"black to white", &blackToWhite, 0.5f, ColorRGBA32(127, 127, 127, 255)},
        {"black to white", &blackToWhite, 0.0f, ColorRGBA32(0, 0, 0, 255)},
        {"black to white", &blackToWhite, 1.0f, ColorRGBA32(255, 255, 255, 255)},
        {"red to blue", &redToBlue, 0.5f, ColorRGBA32(127, 0, 127, 255)},
        {"red to blue", &redToBlue, 2.0f, ColorRGBA32(0, 0, 255, 255)},
        {"red to blue", &redToBlue, -1.0f, ColorRGBA32(255, 0, 0, 255)},
        {"red to blue", &redToBlue, kGradientNaN, ColorRGBA32(255, 0, 0, 255)},
        // u = 49151 in the second segment: f = 16383 * 65536 / 32767 = 32766, f8 = 127.
        {"three colours", &threeColors, 0.75f, ColorRGBA32(0, 128, 126, 255)},
        {"three colours", &threeColors, 0.5f, ColorRGBA32(0, 255, 0, 255)},
        {"fade out", &fadeOut, 0.5f, ColorRGBA32(255, 255, 255, 127)},
        {"fade in", &fadeIn, 0.25f, ColorRGBA32(255, 255, 255, 63)},
        // Keys at one time: no division by zero, the first key wins on both sides.
        {"same time", &sameTime, 0.2f, ColorRGBA32(0, 0, 0, 0)},
        {"same time", &sameTime, 0.8f, ColorRGBA32(0, 0, 0, 0)},
        {"same time", &sameTime, 0.5f, ColorRGBA32(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.time);
        EXPECT_EQ(MakeGradient(*c.keys).Evaluate(c.time), c.expected);
    }
}

TEST(Gradient, SampleTable)
{
    struct Case
    {
        const char* name;
        Keys keys;
        std::vector<UInt32> times;
        // Entry k belongs to the segment from time k - 1 to time k. Entry 0 has no such segment,
        // so the loop below does not compare it.
        std::vector<UInt32> reciprocals;
    } cases[] = {
        // Shared times appear once.
        {"merged",
         {{Color(1, 0, 0, 0), Color(0, 1, 0, 0.5f), Color(0, 0, 1, 1)}, {{1, 0}, {0, 0.25f}, {1, 0.5f}}},
         {0, 16384, 32768, 65535},
         {0, 1025, 1025, 513}},
        {"equal key times",
         {{Color(0, 0, 0, 0.5f), Color(1, 1, 1, 0.5f)}, {{0, 0.5f}, {1, 0.5f}}},
         {32768},
         {0}},
    };
    // In the merged row the gaps are 16384, 16384 and 32767. 16777216 / 16384 + 1 = 1025, and
    // 16777216 / 32767 is cut to 512, giving 513.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Gradient gradient = MakeGradient(c.keys);
        GradientSampleTable table;
        gradient.BuildSampleTable(table);
        ASSERT_EQ(table.count, static_cast<int>(c.times.size()));
        for (size_t k = 0; k < c.times.size(); ++k)
        {
            EXPECT_EQ(table.times[k], c.times[k]) << k;
            if (k > 0)
            {
                EXPECT_EQ(table.reciprocals[k], c.reciprocals[k]) << k;
            }
        }
    }

    // Sixteen distinct times fill the table; the colours are the gradient's own
    // at each of them.
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // Colour times are i/7 and alpha times (2i + 1)/16. They can't coincide, because 16i = 7(2j +
    // 1) would make an even number equal an odd one.
    for (int i = 0; i < 8; ++i)
    {
        colors.push_back(Color((i % 2) ? 1.0f : 0.0f, i / 7.0f, 0.5f, i / 7.0f));
        alphas.push_back({(i % 3) / 2.0f, (i + 0.5f) / 8.0f});
    }
    const Gradient full = MakeGradient({colors, alphas});
    GradientSampleTable table;
    full.BuildSampleTable(table);
    ASSERT_EQ(table.count, 16);
    for (int k = 1; k < 16; ++k)
    {
        // Must hold before the next line divides by the gap; as an ASSERT it leaves the test when
        // two times are equal.
        ASSERT_LT(table.times[k - 1], table.times[k]);
        EXPECT_EQ(table.reciprocals[k], 16777216u / (table.times[k] - table.times[k - 1]) + 1u);
    }
    // Time 0 lies before the first alpha key at 0.0625, so that key's alpha of 0 is held.
    EXPECT_EQ(table.colors[0], ColorRGBA32(0, 0, 128, 0));
    // Time 1 lies after the last alpha key at 0.9375, whose alpha is (7 % 3) / 2 = 0.5, so 128.
    EXPECT_EQ(table.colors[15], ColorRGBA32(255, 255, 128, 128));
}

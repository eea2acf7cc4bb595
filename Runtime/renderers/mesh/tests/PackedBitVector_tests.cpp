/*
 * Checks that floats, integers and quaternions packed into bit fields have the expected bytes and
 * come back close enough or exact. Small inputs are compared with bytes written out by hand,
 * larger ones with the output of a Python packer run on the same values through RunBitPacking. The
 * rest covers strides and start items, ranges of zero or beyond float, and item counts or widths
 * altered after packing.
 */
#include "Runtime/renderers/mesh/PackedBitVector.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

using meshtest::FloatBits;
using meshtest::Hex;
using meshtest::RunBitPacking;

namespace
{
// Puts a space before each value, so the result can be joined straight to a command word. Values
// go through FloatBits, the form in which range and start are compared too, so no decimal rounding
// gets between the two packers.
std::string FloatArguments(const std::vector<float>& values)
{
    std::string arguments;
    for (float value : values)
        arguments += " " + FloatBits(value);
    return arguments;
}

// Draws from the caller's generator and moves it on, so adding or reordering cases changes the
// values of those after it.
std::vector<float> RandomFloats(std::mt19937& random, size_t count, float low, float high)
{
    std::uniform_real_distribution<float> distribution(low, high);
    std::vector<float> values(count);
    for (float& value : values)
        value = distribution(random);
    return values;
}
} // namespace

TEST(PackedBitVector, SmallVectorsPackToKnownBytes)
{
    PackedFloatVector floats;
    const float values[] = {0.0f, 0.5f, 1.0f};
    floats.PackFloats(values, 1, 4, 3, 2, false);
    // Two bits give steps 0 to 3. The values scale to 0, 1.5 and 3, and 1.5 is cut to 1, which is
    // why 0.5 comes back as 1/3. Packed from the low bits up, 0, 1, 3 make binary 11 01 00 = 0x34.
    EXPECT_EQ(floats.m_Data, (std::vector<UInt8>{0x34}));
    EXPECT_EQ(floats.m_Range, 1.0f);
    EXPECT_EQ(floats.m_Start, 0.0f);
    float unpacked[3];
    EXPECT_EQ(floats.UnpackFloats(unpacked, 1, 4), 3);
    EXPECT_EQ(unpacked[0], 0.0f);
    EXPECT_FLOAT_EQ(unpacked[1], 1.0f / 3.0f);
    EXPECT_EQ(unpacked[2], 1.0f);

    struct IntCase
    {
        std::vector<UInt32> values;
        int bits;
        std::vector<UInt8> bytes;
    };
    // The width is that of the largest value: 0x1000000 is bit 24 and needs 25 bits, hence 4
    // bytes, low byte first. Zeros alone need 0 bits and no bytes.
    const IntCase cases[] = {
        {{0, 1, 0, 1}, 1, {0x0A}},
        {{31}, 5, {0x1F}},
        {{}, 0, {}},
        {{0, 0, 0}, 0, {}},
        {{0xFFFFFFFFu, 1}, 32, {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}},
        {{0x1000000u}, 25, {0, 0, 0, 1}},
    };
    for (const IntCase& c : cases)
    {
        PackedIntVector ints;
        ints.PackInts(c.values.data(), c.values.size());
        EXPECT_EQ(ints.m_BitSize, c.bits) << ints.m_NumItems << " values";
        EXPECT_EQ(ints.m_Data, c.bytes);
        // Sized by the stored count, which must still be 3 for the three zeros although no byte
        // was written for them.
        std::vector<UInt32> back(ints.GetStoredItemCount());
        ints.UnpackInts(back.data());
        EXPECT_EQ(back, c.values);
    }
}

// An independent packer in Python over the same random values.
TEST(PackedBitVector, FloatsAndIntsEqualPython)
{
    // The seed fixes the generator, but the standard leaves the distributions' algorithms open, so
    // values can differ between libraries. That is why the script packs the values at hand instead
    // of the test keeping fixed bytes.
    std::mt19937 random(7);
    struct FloatCase
    {
        int bits;
        bool adjust;
        float low, high;
    };
    const FloatCase floatCases[] = {
        {20, false, -50.0f, 75.0f}, {16, false, 0.0f, 1.0f}, {10, false, -0.001f, 0.001f},
        {16, true, 0.0f, 1.0f},     {10, true, -8.0f, 24.0f}, {8, true, 0.25f, 0.3f},
        {32, false, -1.0f, 1.0f},
    };
    for (const FloatCase& c : floatCases)
    {
        const std::vector<float> values = RandomFloats(random, 37, c.low, c.high);
        PackedFloatVector packed;
        packed.PackFloats(values.data(), 1, sizeof(float), static_cast<int>(values.size()), c.bits, c.adjust);
        std::istringstream python(RunBitPacking("floats " + std::to_string(c.bits) + (c.adjust ? " 1" : " 0") +
                                                FloatArguments(values)));
        int bits = 0;
        std::string range, start, bytes;
        python >> bits >> range >> start >> bytes;
        // With adjust set the packer picks the width itself, so the script's width is the one to
        // match, not c.bits.
        EXPECT_EQ(packed.m_BitSize, bits) << c.bits << " bits over " << c.low << ".." << c.high;
        EXPECT_EQ(FloatBits(packed.m_Range), range);
        EXPECT_EQ(FloatBits(packed.m_Start), start);
        EXPECT_EQ(Hex(packed.m_Data), bytes) << c.bits << " bits over " << c.low << ".." << c.high;

        // Unpacked values lie within one quantisation step of the originals.
        std::vector<float> back(values.size());
        ASSERT_EQ(packed.UnpackFloats(back.data(), 1, sizeof(float)), static_cast<int>(values.size()));
        // A width of 0 would divide by 2^0 - 1 = 0. At 32 bits over -1 to 1 the step is about
        // 5e-10, finer than float rounding, which the added 1e-6 below allows for.
        const double step = packed.m_BitSize == 0 ? 0.0 : packed.m_Range / (std::pow(2.0, packed.m_BitSize) - 1);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_LE(std::fabs(back[i] - values[i]), step * 1.0001 + 1e-6) << i;
    }

    // Values above 65535 need 17 bits, so items straddle byte borders.
    std::uniform_int_distribution<UInt32> ints(0, 70000);
    std::vector<UInt32> values(50);
    for (UInt32& value : values)
        value = ints(random);
    PackedIntVector packed;
    packed.PackInts(values.data(), values.size());
    std::string arguments = "ints";
    for (UInt32 value : values)
        arguments += " " + std::to_string(value);
    std::istringstream python(RunBitPacking(arguments));
    int bits = 0;
    std::string bytes;
    python >> bits >> bytes;
    EXPECT_EQ(packed.m_BitSize, bits);
    EXPECT_EQ(Hex(packed.m_Data), bytes);
}

TEST(PackedBitVector, ChunksAndStartItem)
{
    // Pairs from 12-byte records: x and y of (x, y, z).
    const float records[] = {0, 1, 99, 2, 3, 99, 4, 5, 99};
    PackedFloatVector packed;
    // Takes 2 floats from each 12-byte record. A range of 5 proves that no 99 was read.
    packed.PackFloats(records, 2, 12, 3, 16, false);
    EXPECT_EQ(packed.m_NumItems, 6u);
    EXPECT_EQ(packed.m_Range, 5.0f);
    float out[4] = {};
    // The start counts single floats, not pairs: item 2 is the value 2, where pair 2 would begin
    // at 4. The result counts pairs. One step is 5 / 65535, about 0.00008, inside the tolerance of
    // 0.0001.
    EXPECT_EQ(packed.UnpackFloats(out, 2, 8, 2, 2), 2);
    EXPECT_NEAR(out[0], 2.0f, 1e-4f);
    EXPECT_NEAR(out[3], 5.0f, 1e-4f);
}

TEST(PackedBitVector, ZeroRangeAndDamagedCounts)
{
    const float same[] = {3.5f, 3.5f};
    PackedFloatVector flat;
    flat.PackFloats(same, 1, 4, 2, 10, true);
    // Equal values have no range, so the start value alone rebuilds them and no bits are stored.
    EXPECT_EQ(flat.m_BitSize, 0);
    EXPECT_TRUE(flat.m_Data.empty());
    float out[2] = {};
    EXPECT_EQ(flat.UnpackFloats(out, 1, 4), 2);
    EXPECT_EQ(out[1], 3.5f);

    // Counts claiming more items than the bytes hold unpack only what is there.
    PackedIntVector ints;
    const UInt32 values[] = {5, 6, 7};
    ints.PackInts(values, 3);
    ints.m_NumItems = 1000000;
    // Three 3-bit values fill 9 bits, so 2 bytes; 16 / 3 leaves room for 5 whole items, and the
    // claimed million is cut to that.
    EXPECT_EQ(ints.GetStoredItemCount(), 5u); // 2 bytes of 3-bit items
    PackedFloatVector floats;
    floats.PackFloats(same, 1, 4, 2, 8, false);
    floats.m_BitSize = 40;
    // At a width of 40 bits no item counts as stored, though m_NumItems still says 2.
    EXPECT_EQ(floats.GetStoredItemCount(), 0u);
}

// Ranges no float holds (+-FLT_MAX spans twice the largest float) or none at
// all: the fitted width must come out of a finite range only.
TEST(PackedBitVector, FittedWidthOfRangesBeyondFloat)
{
    const float big = std::numeric_limits<float>::max();
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        std::vector<float> values;
        int bits;
    };
    // The width is the 8 bits asked for plus the rounded-up log2 of the range, held to 32 at most.
    // For 0 to the largest float that would be 8 + 128. big minus -big overflows to infinity and
    // gets 32 as well, while infinity minus itself is not a number and gets 0.
    const Case cases[] = {
        {{big, -big}, 32},
        {{-big, 0.0f, big}, 32},
        {{0.0f, infinity}, 32},
        {{-infinity, 1.0f}, 32},
        {{big, big}, 0},
        {{infinity, infinity}, 0},
        {{nan, nan}, 0},
        {{0.0f, big}, 32}, // finite: the clamp's full width
        {{0.0f, 3.0f}, 10}, // 8 + ceil(log2 3)
    };
    for (const Case& c : cases)
    {
        PackedFloatVector packed;
        packed.PackFloats(c.values.data(), 1, sizeof(float), static_cast<int>(c.values.size()), 8, true);
        EXPECT_EQ(packed.m_BitSize, c.bits) << FloatArguments(c.values);
        // Whole bytes, rounded up: two 10-bit items take 20 bits, so 3 bytes.
        EXPECT_EQ(packed.m_Data.size(), (static_cast<size_t>(c.bits) * c.values.size() + 7) / 8);
        std::vector<float> out(c.values.size());
        // Just the count is checked, since values over an infinite range cannot be rebuilt.
        EXPECT_EQ(packed.UnpackFloats(out.data(), 1, sizeof(float)), static_cast<int>(c.values.size()));
    }
}

TEST(PackedQuatVector, EqualsPythonAndDecodesWithinAStep)
{
    std::mt19937 random(11);
    std::normal_distribution<float> normal;
    std::vector<Quaternionf> quaternions = {Quaternionf(0, 0, 0, -1), Quaternionf(0, 0, 0, 1),
                                            Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), Quaternionf(-0.5f, 0.5f, -0.5f, 0.5f)};
    for (int i = 0; i < 40; ++i)
    {
        // The order in which the four arguments are drawn is up to the compiler. It does no harm,
        // as packer and script receive the same finished quaternion.
        Quaternionf q(normal(random), normal(random), normal(random), normal(random));
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        quaternions.push_back(Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length));
    }
    PackedQuatVector packed;
    packed.PackQuats(quaternions.data(), quaternions.size());
    std::string arguments = "quats";
    for (const Quaternionf& q : quaternions)
        arguments += FloatArguments({q.x, q.y, q.z, q.w});
    // The script's output ends with a newline, which the stream reads in the other tests skip but
    // a string comparison does not.
    EXPECT_EQ(Hex(packed.m_Data) + "\n", RunBitPacking(arguments));
    // (0, 0, 0, -1): index 3 with the sign bit.
    EXPECT_EQ(packed.m_Data[0] & 7, 7);

    std::vector<Quaternionf> back(packed.GetStoredItemCount());
    packed.UnpackQuats(back.data());
    // Stops the test on a short result, before the loop pairs the two lists by index.
    ASSERT_EQ(back.size(), quaternions.size());
    for (size_t i = 0; i < back.size(); ++i)
    {
        const Quaternionf& a = quaternions[i];
        const Quaternionf& b = back[i];
        const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // No absolute value is taken: q and -q are the same rotation, but here the sign has to
        // survive as well, as back[0].w near -1 confirms.
        EXPECT_GT(dot, 0.999f) << i;
    }
    EXPECT_NEAR(back[0].w, -1.0f, 1e-5f);
}

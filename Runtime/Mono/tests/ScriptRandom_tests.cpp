// The scripts' random numbers through VeltoEngine.Random: after a seed the
// managed calls draw exactly the numbers of a reference xorshift128 written
// here on its own, bit for bit, the shapes included.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Checks the engine's random numbers by making the same draws twice, once in a C# probe inside
// Mono and once in a C++ xorshift128, and comparing the floats by bit pattern. The probe below is
// compiled into RandomProbe.dll when the suite starts, and Call copies each managed array into a
// vector. Every probe method sets Random.seed first, so no case depends on what another drew. A
// case builds the reference with the same seed and must then draw in the probe's order, because
// one draw too many or too few shifts the numbers after it.
const char* kRandomSource = R"(
using VeltoEngine;
namespace VeltoTests
{
    public static class RandomProbe
    {
        public static float[] Values(int seed, int count)
        {
            Random.seed = seed;
            float[] values = new float[count];
            for (int i = 0; i < count; ++i)
                values[i] = Random.value;
            return values;
        }

        /// The seed read before and after one draw, then the first draw as an int range.
        public static int[] SeedReads(int seed)
        {
            Random.seed = seed;
            int before = Random.seed;
            Random.Range(0, 1000);
            return new int[] { before, Random.seed };
        }

        public static int[] IntRanges(int seed, int min, int max, int count)
        {
            Random.seed = seed;
            int[] values = new int[count];
            for (int i = 0; i < count; ++i)
                values[i] = Random.Range(min, max);
            return values;
        }

        public static float[] FloatRanges(int seed, float min, float max, int count)
        {
            Random.seed = seed;
            float[] values = new float[count];
            for (int i = 0; i < count; ++i)
                values[i] = Random.Range(min, max);
            return values;
        }

        /// insideUnitSphere, insideUnitCircle, onUnitSphere, rotation, rotationUniform.
        public static float[] Shapes(int seed)
        {
            Random.seed = seed;
            Vector3 a = Random.insideUnitSphere;
            Vector2 b = Random.insideUnitCircle;
            Vector3 c = Random.onUnitSphere;
            Quaternion d = Random.rotation;
            Quaternion e = Random.rotationUniform;
            return new float[] { a.x, a.y, a.z, b.x, b.y, c.x, c.y, c.z, d.x, d.y, d.z, d.w, e.x, e.y, e.z, e.w };
        }
    }
}
)";

/// The generator as the engine defines it, written independently.
class ReferenceXorshift
{
public:
    explicit ReferenceXorshift(uint32_t seed)
    {
        // The seed itself is word 0, and each later word is 1812433253 times the one before plus
        // 1, cut to 32 bits. Even seed 0 therefore gives a state that is not all zeros, which a
        // xorshift could never leave.
        m_Words[0] = seed;
        for (int i = 1; i < 4; ++i)
            m_Words[i] = static_cast<uint32_t>(uint64_t(1812433253u) * m_Words[i - 1] + 1u);
    }
    uint32_t Next()
    {
        uint32_t t = m_Words[0];
        t ^= t << 11;
        m_Words[0] = m_Words[1];
        m_Words[1] = m_Words[2];
        m_Words[2] = m_Words[3];
        // This has to come after the shift: m_Words[2] already keeps the old last word, which the
        // assignment overwrites.
        m_Words[3] = (m_Words[3] ^ (m_Words[3] >> 19)) ^ (t ^ (t >> 8));
        return m_Words[3];
    }
    float Unit()
    {
        // These bits are the float one step above 2^-23. With plain 2^-23 the largest masked draw,
        // 0x7FFFFF, would end just under 1; with this scale it rounds to exactly 1.0, so Unit
        // covers 0 to 1 with both ends.
        const uint32_t scaleBits = 0x34000001u;
        float scale;
        std::memcpy(&scale, &scaleBits, 4);
        return float(Next() & 0x7FFFFFu) * scale;
    }
    float Between(float a, float b)
    {
        const float u = Unit();
        // The draw weighs a, not b: u = 0 gives b and u = 1 gives a. The more usual a + (b - a) *
        // u would run the other way and round differently.
        return a * u + b * (1.0f - u);
    }
    // Equal to the seed until the first Next(), which moves the following state word into its
    // place.
    uint32_t First() const { return m_Words[0]; }
    uint32_t Word(int i) const { return m_Words[i]; }

private:
    uint32_t m_Words[4];
};

uint32_t Bits(float f)
{
    // Comparing bits leaves no tolerance, and it also tells 0.0 from -0.0, which == does not.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

class ScriptRandomTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(CompileTestAssembly("RandomProbe.dll", {{"RandomProbe.cs", kRandomSource}}));
        s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"RandomProbe.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(s_Manager); }

    template <class T>
    static std::vector<T> Call(const char* method, std::vector<void*> arguments)
    {
        // Mono takes value types by address, so callers pass pointers to their ints and floats in
        // the order of the C# parameters. T has to match the element type of the returned array:
        // float for float[], int for int[].
        MonoArray* array = reinterpret_cast<MonoArray*>(
            InvokeStaticTestMethod(FindTestClass("VeltoTests", "RandomProbe"), method, arguments.data()));
        std::vector<T> values;
        for (std::uintptr_t i = 0; i < GetScriptingArraySize(array); ++i)
            values.push_back(GetScriptingArrayElement<T>(array, i));
        return values;
    }

    static MonoManager* s_Manager;
};
MonoManager* ScriptRandomTest::s_Manager = nullptr;

TEST_F(ScriptRandomTest, ValuesAfterASeedAreTheReferenceSequence)
{
    // The seeds include 0, negatives and both ends of int. The cast below keeps the bits, so -7
    // seeds the reference with 4294967289.
    for (int seed : {0, 1, 42, -7, 2147483647, int(0x80000000u)})
    {
        SCOPED_TRACE(seed);
        int count = 200;
        const std::vector<float> values = Call<float>("Values", {&seed, &count});
        ReferenceXorshift reference(static_cast<uint32_t>(seed));
        ASSERT_EQ(values.size(), 200u);
        for (float value : values)
        {
            const float expected = reference.Unit();
            ASSERT_EQ(Bits(value), Bits(expected));
            ASSERT_GE(value, 0.0f);
            // 1.0 itself is allowed, since Unit can reach it.
            ASSERT_LE(value, 1.0f);
        }
    }
    // Seed 0 gives the state the generator's definition names.
    ReferenceXorshift zero(0);
    // Worked by hand: 0 * 1812433253 + 1 = 1, then 1 * 1812433253 + 1 = 1812433254, and the next
    // product is cut to 32 bits.
    EXPECT_EQ(zero.Word(1), 1u);
    EXPECT_EQ(zero.Word(2), 1812433254u);
    EXPECT_EQ(zero.Word(3), 1900727103u);
}

TEST_F(ScriptRandomTest, TheSeedReadsBackUntilTheFirstDrawThenTheFirstStateWord)
{
    for (int seed : {0, 99, -1})
    {
        const std::vector<int> reads = Call<int>("SeedReads", {&seed});
        ReferenceXorshift reference(static_cast<uint32_t>(seed));
        reference.Next();
        ASSERT_EQ(reads.size(), 2u);
        EXPECT_EQ(reads[0], seed);
        // One draw moves state word 1 into word 0, so Random.seed then reads 1812433253 * seed + 1
        // cut to 32 bits: 1 for seed 0, 2482534044 for seed -1.
        EXPECT_EQ(static_cast<uint32_t>(reads[1]), reference.First()) << seed;
    }
}

TEST_F(ScriptRandomTest, IntegerRangesUseTheUnsignedSpanInEitherOrder)
{
    struct Case
    {
        // min is included and max is not, whichever is larger: {0, 10} gives 0 to 9, {10, 5} gives
        // 10 down to 6. The two INT32 pairs have a span of 4294967295, which only unsigned
        // arithmetic can hold.
        int min;
        int max;
    } cases[] = {{0, 10}, {10, 5}, {-3, 3}, {5, 5}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {-100, -200}};
    for (Case c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        int seed = 1234;
        int count = 100;
        const std::vector<int> values = Call<int>("IntRanges", {&seed, &c.min, &c.max, &count});
        ReferenceXorshift reference(1234);
        for (int value : values)
        {
            // Equal bounds keep min and take no draw; a modulo by their span of 0 would be
            // undefined.
            int expected = c.min;
            if (c.min < c.max)
                expected = int(uint32_t(c.min) + reference.Next() % (uint32_t(c.max) - uint32_t(c.min)));
            else if (c.min > c.max)
                expected = int(uint32_t(c.min) - reference.Next() % (uint32_t(c.min) - uint32_t(c.max)));
            ASSERT_EQ(value, expected);
            if (c.min < c.max)
            {
                ASSERT_TRUE(value >= c.min && value < c.max);
            }
            else if (c.min > c.max)
            {
                ASSERT_TRUE(value <= c.min && value > c.max);
            }
        }
        // Equal bounds draw nothing: the next draw is still the first.
        if (c.min == c.max)
        {
            EXPECT_EQ(static_cast<uint32_t>(Call<int>("SeedReads", {&seed})[0]), 1234u);
        }
    }
}

TEST_F(ScriptRandomTest, FloatRangesReachBothBoundsInEitherOrder)
{
    int seed = 5;
    // min lies above max on purpose: u = 1 gives 2.0 and u = 0 gives 1.0, and the check below
    // allows both ends.
    float min = 2.0f;
    float max = 1.0f;
    int count = 50;
    const std::vector<float> values = Call<float>("FloatRanges", {&seed, &min, &max, &count});
    ReferenceXorshift reference(5);
    for (float value : values)
    {
        ASSERT_EQ(Bits(value), Bits(reference.Between(2.0f, 1.0f)));
        ASSERT_TRUE(value >= 1.0f && value <= 2.0f);
    }
}

TEST_F(ScriptRandomTest, ShapesFollowTheirDrawsInOrder)
{
    const float twoPi = 6.2831855f;
    for (int seed : {3, 77, 100000})
    {
        SCOPED_TRACE(seed);
        const std::vector<float> got = Call<float>("Shapes", {&seed});
        ASSERT_EQ(got.size(), 16u);
        // One generator runs through all five blocks, which must keep the order of the probe's
        // Shapes: 3, 2, 2, 4 and 3 draws for 3, 2, 3, 4 and 4 floats.
        ReferenceXorshift r(static_cast<uint32_t>(seed));
        std::vector<float> want;
        {
            const float u = r.Unit();
            const float z = (1.0f - u) - u;
            const float phi = r.Between(0.0f, twoPi);
            // The cube root spreads the points evenly through the ball's volume; the plain draw
            // would crowd them near the centre.
            const float radius = std::pow(r.Unit(), 0.33333334f);
            // At height z the unit sphere's cross-section is a circle of radius s, so the
            // direction has length 1 before radius scales it.
            const float s = std::sqrt(1.0f - z * z);
            want.insert(want.end(), {radius * s * std::cos(phi), radius * s * std::sin(phi), radius * z});
        }
        {
            const float phi = r.Between(0.0f, twoPi);
            // The square root does for the disc's area what the cube root does for the ball.
            const float radius = std::sqrt(r.Between(0.0f, 1.0f));
            want.insert(want.end(), {radius * std::cos(phi), radius * std::sin(phi)});
        }
        {
            const float z = r.Between(-1.0f, 1.0f);
            const float phi = r.Between(0.0f, twoPi);
            const float s = std::sqrt(1.0f - z * z);
            want.insert(want.end(), {s * std::cos(phi), s * std::sin(phi), z});
        }
        {
            float c[4];
            for (float& component : c)
                component = r.Between(-1.0f, 1.0f);
            const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
            // A quaternion and its negative are the same rotation, so the sign is chosen to keep w
            // from being negative: a w of -0.5 flips all four components and becomes 0.5.
            const float sign = c[3] / length < 0.0f ? -1.0f : 1.0f;
            for (float component : c)
                want.push_back(sign * (component / length));
        }
        {
            const float t = r.Between(0.0f, 1.0f);
            const float a = r.Between(0.0f, twoPi);
            const float b = r.Between(0.0f, twoPi);
            // The squares add up to (1 - t) + t = 1, so this form needs no division by a length.
            float q[4] = {std::sqrt(1.0f - t) * std::sin(a), std::sqrt(1.0f - t) * std::cos(a),
                          std::sqrt(t) * std::sin(b), std::sqrt(t) * std::cos(b)};
            const float sign = q[3] < 0.0f ? -1.0f : 1.0f;
            for (float component : q)
                want.push_back(sign * component);
        }
        // Equal bits mean that the formulas above must keep their grouping of float operations; an
        // algebraically equal form can round differently.
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(Bits(got[i]), Bits(want[i])) << "component " << i << ": " << got[i] << " vs " << want[i];
        // Unit lengths where the shape promises them.
        EXPECT_NEAR(std::hypot(got[5], got[6], got[7]), 1.0, 1e-5);
        // Indices 8 to 11 hold rotation and 12 to 15 rotationUniform, so 11 and 15 are their w
        // components.
        EXPECT_NEAR(std::sqrt(got[8] * got[8] + got[9] * got[9] + got[10] * got[10] + got[11] * got[11]), 1.0, 1e-5);
        EXPECT_GE(got[11], 0.0f);
        EXPECT_GE(got[15], 0.0f);
    }
}
} // namespace

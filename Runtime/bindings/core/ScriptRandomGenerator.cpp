/*
 * Shapes the draws of one shared xorshift state into floats, ints, points and rotations. All
 * randomness comes through Draw, so the same seed followed by the same calls repeats the same
 * values. Methods with several draws take them in separate statements, which fixes their order.
 */
#include "Runtime/bindings/core/ScriptRandomGenerator.h"

#include <cmath>
#include <ctime>

namespace
{
constexpr UInt32 kSeedMultiplier = 1812433253u;
constexpr float kTwoPi = 6.2831855f;
constexpr float kOneThird = 0.33333334f;

ScriptRandomState MakeSeededState(UInt32 seed)
{
    ScriptRandomState state;
    state.x = seed;
    // The + 1 keeps a zero seed from giving four zero words, a state xorshift never leaves: seed 0
    // gives y = 1 and z = 1812433254.
    state.y = kSeedMultiplier * state.x + 1u;
    state.z = kSeedMultiplier * state.y + 1u;
    state.w = kSeedMultiplier * state.z + 1u;
    return state;
}
} // namespace

// Seeded before any script runs, from the calendar time in whole seconds.
ScriptRandomState ScriptRandomGenerator::s_State = MakeSeededState(static_cast<UInt32>(std::time(nullptr)));

void ScriptRandomGenerator::SetSeed(UInt32 seed)
{
    s_State = MakeSeededState(seed);
}

UInt32 ScriptRandomGenerator::Draw()
{
    return s_State.Next();
}

float ScriptRandomGenerator::DrawUnitFloat()
{
    return XorShift128::ToUnit(Draw());
}

float ScriptRandomGenerator::Range(float a, float b)
{
    const float u = DrawUnitFloat();
    // u = 0 gives b and u = 1 gives a.
    return a * u + b * (1.0f - u);
}

int ScriptRandomGenerator::RangeInt(int min, int max)
{
    // The difference and the modulo are unsigned, so the whole int range works.
    if (min < max)
    {
        const UInt32 span = static_cast<UInt32>(max) - static_cast<UInt32>(min);
        // From -5 to 5 the span is 10; a draw of 23 leaves 3, so the result is -2.
        return static_cast<int>(static_cast<UInt32>(min) + Draw() % span);
    }
    if (min > max)
    {
        const UInt32 span = static_cast<UInt32>(min) - static_cast<UInt32>(max);
        // Counts down from min: 5 and 2 give span 3, so the results are 5, 4 and 3.
        return static_cast<int>(static_cast<UInt32>(min) - Draw() % span);
    }
    return min;
}

Vector3f ScriptRandomGenerator::InsideUnitSphere()
{
    const float u = DrawUnitFloat();
    const float z = (1.0f - u) - u;
    const float phi = Range(0.0f, kTwoPi);
    // Volume grows with the cube of the radius, so the cube root spreads the points evenly: 0.125
    // becomes 0.5.
    const float r = std::pow(DrawUnitFloat(), kOneThird);
    const float s = std::sqrt(1.0f - z * z);
    return Vector3f(r * s * std::cos(phi), r * s * std::sin(phi), r * z);
}

Vector2f ScriptRandomGenerator::InsideUnitCircle()
{
    const float phi = Range(0.0f, kTwoPi);
    const float r = std::sqrt(Range(0.0f, 1.0f));
    return Vector2f(r * std::cos(phi), r * std::sin(phi));
}

Vector3f ScriptRandomGenerator::OnUnitSphere()
{
    const float z = Range(-1.0f, 1.0f);
    const float phi = Range(0.0f, kTwoPi);
    const float s = std::sqrt(1.0f - z * z);
    return Vector3f(s * std::cos(phi), s * std::sin(phi), z);
}

Quaternionf ScriptRandomGenerator::Rotation()
{
    const float c1 = Range(-1.0f, 1.0f);
    const float c2 = Range(-1.0f, 1.0f);
    const float c3 = Range(-1.0f, 1.0f);
    const float c4 = Range(-1.0f, 1.0f);
    const float length = std::sqrt(c1 * c1 + c2 * c2 + c3 * c3 + c4 * c4);
    // Too short to divide by reliably; the identity rotation stands in.
    if (length < 1e-5f)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Quaternionf q(c1 / length, c2 / length, c3 / length, c4 / length);
    // q and -q are the same rotation, so the flip changes only the sign convention.
    if (q.w < 0.0f)
        q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
    return q;
}

Quaternionf ScriptRandomGenerator::RotationUniform()
{
    const float r = Range(0.0f, 1.0f);
    const float theta1 = Range(0.0f, kTwoPi);
    const float theta2 = Range(0.0f, kTwoPi);
    // The squares of outer and inner add up to 1, so q has unit length without normalising.
    const float outer = std::sqrt(1.0f - r);
    const float inner = std::sqrt(r);
    Quaternionf q(outer * std::sin(theta1), outer * std::cos(theta1), inner * std::sin(theta2),
                  inner * std::cos(theta2));
    if (q.w < 0.0f)
        q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
    return q;
}

#pragma once
// The scripts' random numbers: Marsaglia's xorshift with 128 bits of state,
// one state for the whole process. Seeded from the calendar time when the
// program loads; scripts reseed it through Random.seed. Main thread only, so
// the state has no lock.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/XorShift128.h"
#include "Runtime/core/utilities/BaseTypes.h"

using ScriptRandomState = XorShift128;

class ScriptRandomGenerator
{
public:
    /// x = seed, then each further word 1812433253 times the one before plus 1.
    static void SetSeed(UInt32 seed);
    /// The first state word: the seed until the first draw.
    static UInt32 GetSeed() { return s_State.x; }
    static const ScriptRandomState& GetState() { return s_State; }

    /// One step of the generator; the new w.
    static UInt32 Draw();
    /// The low 23 bits of a draw scaled to 0..1, both ends included.
    static float DrawUnitFloat();
    /// a * u + b * (1 - u) of one draw.
    static float Range(float a, float b);
    /// From min included towards max excluded, either order; min == max draws nothing.
    static int RangeInt(int min, int max);

    static Vector3f InsideUnitSphere();
    static Vector2f InsideUnitCircle();
    static Vector3f OnUnitSphere();
    /// Four uniform components, normalised; w never negative.
    static Quaternionf Rotation();
    /// Uniform over the rotations; w never negative.
    static Quaternionf RotationUniform();

private:
    static ScriptRandomState s_State;
};

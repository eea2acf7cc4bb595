/*
 * Exposes the process-wide script random generator to managed code. The handlers hold no state of
 * their own and forward to the generator's static functions, so scripts share one sequence and the
 * order of their draws decides the values they get. Results return by value, except the unit
 * circle point, which goes through a pointer.
 */
#include "Runtime/bindings/core/VeltoEngineRandom.h"

#include "Runtime/bindings/core/ScriptRandomGenerator.h"

namespace
{
// The unsigned seed is reinterpreted as signed for the managed int, so 4294967295 reads as -1.
int Random_get_seed()
{
    return static_cast<int>(ScriptRandomGenerator::GetSeed());
}

// The reverse cast wraps modulo 2^32: -1 is stored as 4294967295, so negative seeds stay distinct.
void Random_set_seed(int seed)
{
    ScriptRandomGenerator::SetSeed(static_cast<UInt32>(seed));
}

float Random_Range(float a, float b)
{
    return ScriptRandomGenerator::Range(a, b);
}

// The bounds are passed on unsorted and unchecked; equal or reversed bounds are the generator's to
// settle.
int Random_RandomRangeInt(int min, int max)
{
    return ScriptRandomGenerator::RangeInt(min, max);
}

float Random_get_value()
{
    return ScriptRandomGenerator::DrawUnitFloat();
}

Vector3f Random_get_insideUnitSphere()
{
    return ScriptRandomGenerator::InsideUnitSphere();
}

void Random_GetRandomUnitCircle(Vector2f* output)
{
    // The point is drawn even without a place to put it: the sequence is the same.
    const Vector2f point = ScriptRandomGenerator::InsideUnitCircle();
    if (output != nullptr)
        *output = point;
}

Vector3f Random_get_onUnitSphere()
{
    return ScriptRandomGenerator::OnUnitSphere();
}

Quaternionf Random_get_rotation()
{
    return ScriptRandomGenerator::Rotation();
}

// Calls a different generator function from the plain rotation, so one cannot stand in for the
// other.
Quaternionf Random_get_rotationUniform()
{
    return ScriptRandomGenerator::RotationUniform();
}
} // namespace

void RegisterRandomInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Random::get_seed", ToInternalCallFunction(&Random_get_seed));
    registrar("VeltoEngine.Random::set_seed", ToInternalCallFunction(&Random_set_seed));
    registrar("VeltoEngine.Random::Range", ToInternalCallFunction(&Random_Range));
    registrar("VeltoEngine.Random::RandomRangeInt", ToInternalCallFunction(&Random_RandomRangeInt));
    registrar("VeltoEngine.Random::get_value", ToInternalCallFunction(&Random_get_value));
    registrar("VeltoEngine.Random::get_insideUnitSphere", ToInternalCallFunction(&Random_get_insideUnitSphere));
    registrar("VeltoEngine.Random::GetRandomUnitCircle", ToInternalCallFunction(&Random_GetRandomUnitCircle));
    registrar("VeltoEngine.Random::get_onUnitSphere", ToInternalCallFunction(&Random_get_onUnitSphere));
    registrar("VeltoEngine.Random::get_rotation", ToInternalCallFunction(&Random_get_rotation));
    registrar("VeltoEngine.Random::get_rotationUniform", ToInternalCallFunction(&Random_get_rotationUniform));
}

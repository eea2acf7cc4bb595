// The internal calls of VeltoEngine.ParticleEmitter: the emitter's settings,
// its particles exchanged whole (angles in degrees and float colours on the
// managed side), script emission and a single step.

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/bindings/particles/LegacyComponentFields.h"
#include "Runtime/bindings/particles/RegisterParticleBindings.h"
#include "Runtime/particles/legacy/ParticleEmitter.h"

#include <cstdint>

namespace
{
using E = ParticleEmitter;
using namespace legacy_fields;

// False also stands for a failed receiver, in which case the exception is already raised.
MonoBoolean GetEmit(ScriptingRaise& raise, MonoObject* self)
{
    const E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise);
    return emitter != nullptr && emitter->GetEmit();
}

void SetEmit(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise))
        emitter->SetEmit(ScriptingBoolToBool(value));
}

MonoBoolean GetEnabled(ScriptingRaise& raise, MonoObject* self)
{
    const E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise);
    return emitter != nullptr && emitter->GetEnabled();
}

void SetEnabled(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise))
        emitter->SetEnabled(ScriptingBoolToBool(value));
}

// Builds a snapshot: the managed array is created at its final length with no source data, then
// the emitter converts its particles straight into the elements, which spares an intermediate
// buffer.
MonoArray* GetEmitterParticles(ScriptingRaise& raise, MonoObject* self)
{
    const E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise);
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (emitter == nullptr || classes == nullptr)
        return nullptr;
    // Read once, so the array length and the range passed to ReadParticles agree.
    const int count = emitter->GetParticleCount();
    MonoArray* array =
        CreateScriptingValueArray(classes->particle, nullptr, static_cast<size_t>(count), sizeof(ScriptLegacyParticle));
    // An emitter without particles gives an empty array, not null. The early return is also needed
    // because an empty array has no element 0 to take the address of.
    if (array == nullptr || count == 0)
        return array;
    // Nothing allocates while the elements are written.
    emitter->ReadParticles(
        static_cast<ScriptLegacyParticle*>(GetScriptingArrayElementAddress(array, 0, sizeof(ScriptLegacyParticle))), 0,
        count);
    return array;
}

// Replaces the emitter's particles from the script's array; the element type must match the
// managed struct byte for byte, as the records are read in place.
void SetEmitterParticles(ScriptingRaise& raise, MonoObject* self, MonoArray* particles)
{
    E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise);
    if (emitter == nullptr)
        return;
    // A null array clears, as an empty one does.
    UInt32 count = 0;
    // With a null array count stays 0, so the null pointer is passed together with a zero length.
    const ScriptLegacyParticle* records =
        particles != nullptr ? GetScriptingArrayValues<ScriptLegacyParticle>(particles, count) : nullptr;
    // The array length is unsigned while WriteParticles takes an int. A length of 3000000000 would
    // turn negative in a plain cast; the clamp makes it 2147483647.
    emitter->WriteParticles(records, static_cast<int>(std::min<UInt32>(count, INT32_MAX)));
}

int GetParticleCount(ScriptingRaise& raise, MonoObject* self)
{
    const E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise);
    return emitter != nullptr ? emitter->GetParticleCount() : 0;
}

void ClearParticles(ScriptingRaise& raise, MonoObject* self)
{
    if (E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise))
        emitter->ClearParticles();
}

// The count is handed on unchecked, so zero and negative values are for EmitFromScript to deal
// with.
void Emit2(ScriptingRaise& raise, MonoObject* self, int count)
{
    if (E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise))
        emitter->EmitFromScript(count);
}

// The arguments come by pointer to one struct and are read only once the receiver has resolved.
void Emit3(ScriptingRaise& raise, MonoObject* self, const ScriptEmitParticleArguments* arguments)
{
    if (E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise))
        emitter->EmitOne(*arguments);
}

// Runs a single Step with the script's time as given; it is neither clamped nor split into smaller
// steps here.
void SimulateEmitter(ScriptingRaise& raise, MonoObject* self, float deltaTime)
{
    if (E* emitter = ScriptingObjectToObjectOrThrow<E>(self, raise))
        emitter->Step(deltaTime);
}
} // namespace

#define VELTO_PE_ICALL(name, body) registrar("VeltoEngine.ParticleEmitter::" name, InternalCall<body>())
// Takes the setter as an argument because the float fields differ: some clamp at 0 and others
// store the value unchanged. A setter with a comma in its template arguments must be passed in
// parentheses.
#define VELTO_PE_FLOAT(name, field, setter)                                                                            \
    VELTO_PE_ICALL("get_" name, (&GetValue<E, float, &E::field>));                                                    \
    VELTO_PE_ICALL("set_" name, (&setter))
// Vectors travel by pointer, through the INTERNAL_ names, where floats and flags are passed by
// value.
#define VELTO_PE_VECTOR(name, field)                                                                                   \
    VELTO_PE_ICALL("INTERNAL_get_" name, (&GetVector<E, &E::field>));                                                 \
    VELTO_PE_ICALL("INTERNAL_set_" name, (&SetVector<E, &E::field>))
#define VELTO_PE_FLAG(name, field)                                                                                     \
    VELTO_PE_ICALL("get_" name, (&GetFlag<E, &E::field>));                                                            \
    VELTO_PE_ICALL("set_" name, (&SetFlag<E, &E::field>))

// The names must match the managed declarations exactly, since a call is bound by its text.
// Renaming a body here is harmless, but renaming a string is not.
void RegisterParticleEmitterInternalCalls(InternalCallRegistrar registrar)
{
    VELTO_PE_ICALL("get_emit", &GetEmit);
    VELTO_PE_ICALL("set_emit", &SetEmit);
    // Minimum and maximum are clamped separately and not against each other: setting minSize to 5
    // while maxSize is 3 leaves both values as they are.
    VELTO_PE_FLOAT("minSize", m_MinSize, (SetNonNegative<E, &E::m_MinSize>));
    VELTO_PE_FLOAT("maxSize", m_MaxSize, (SetNonNegative<E, &E::m_MaxSize>));
    VELTO_PE_FLOAT("minEnergy", m_MinEnergy, (SetNonNegative<E, &E::m_MinEnergy>));
    VELTO_PE_FLOAT("maxEnergy", m_MaxEnergy, (SetNonNegative<E, &E::m_MaxEnergy>));
    VELTO_PE_FLOAT("minEmission", m_MinEmission, (SetNonNegative<E, &E::m_MinEmission>));
    VELTO_PE_FLOAT("maxEmission", m_MaxEmission, (SetNonNegative<E, &E::m_MaxEmission>));
    // Not clamped, so a negative scale is kept.
    VELTO_PE_FLOAT("emitterVelocityScale", m_EmitterVelocityScale,
                   (SetValue<E, float, &E::m_EmitterVelocityScale>));
    VELTO_PE_VECTOR("worldVelocity", m_WorldVelocity);
    VELTO_PE_VECTOR("localVelocity", m_LocalVelocity);
    VELTO_PE_VECTOR("rndVelocity", m_RndVelocity);
    VELTO_PE_FLAG("useWorldSpace", m_UseWorldSpace);
    VELTO_PE_FLAG("rndRotation", m_RndRotation);
    // The base angular velocity keeps its sign, while the random part below is clamped at 0.
    VELTO_PE_FLOAT("angularVelocity", m_AngularVelocity, (SetValue<E, float, &E::m_AngularVelocity>));
    VELTO_PE_FLOAT("rndAngularVelocity", m_RndAngularVelocity, (SetNonNegative<E, &E::m_RndAngularVelocity>));
    VELTO_PE_ICALL("get_particles", &GetEmitterParticles);
    VELTO_PE_ICALL("set_particles", &SetEmitterParticles);
    VELTO_PE_ICALL("get_particleCount", &GetParticleCount);
    VELTO_PE_ICALL("INTERNAL_CALL_ClearParticles", &ClearParticles);
    // The two ways to emit need separate names, as a name without a signature can stand for only
    // one body.
    VELTO_PE_ICALL("Emit2", &Emit2);
    VELTO_PE_ICALL("Emit3", &Emit3);
    VELTO_PE_ICALL("Simulate", &SimulateEmitter);
    VELTO_PE_ICALL("get_enabled", &GetEnabled);
    VELTO_PE_ICALL("set_enabled", &SetEnabled);
}

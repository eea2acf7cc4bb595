// The internal calls of VeltoEngine.ParticleSystem. Everything that reads or
// changes particles or main settings first waits for the frame's particle
// jobs; the collision-event queries read only the buffer the jobs do not
// write, and do not wait.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/particles/RegisterParticleBindings.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/particles/system/ParticleSystem.h"

#include <algorithm>
#include <cstring>

namespace
{
using PS = ParticleSystem;

/// The receiver after the frame's jobs have finished; null (raised) for a
/// null, destroyed or foreign one, before any wait.
PS* Synced(MonoObject* self, ScriptingRaise& raise)
{
    // Checked before the wait so that a failing call costs no synchronisation.
    if (ScriptingObjectToObjectOrThrow<PS>(self, raise) == nullptr)
        return nullptr;
    // Static, and so not tied to the receiver: a single property read can wait for particle jobs
    // that belong to other systems.
    PS::SyncJobs();
    // Resolved again instead of keeping the pointer from before the wait, so the caller gets an
    // object that is valid at this point, or null with the exception raised.
    return ScriptingObjectToObjectOrThrow<PS>(self, raise);
}

// The accessor is a template argument, so an instance is a plain function that can be registered.
// On a failed receiver the script gets the raised exception and 0 as a placeholder result.
template <float (PS::*Get)() const>
float GetFloat(ScriptingRaise& raise, MonoObject* self)
{
    const PS* system = Synced(self, raise);
    return system != nullptr ? (system->*Get)() : 0.0f;
}

// Waiting before the write keeps a setting from changing under a running job. The value is passed
// on unclamped; limits are up to the setter.
template <void (PS::*Set)(float)>
void SetFloat(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (PS* system = Synced(self, raise))
        (system->*Set)(value);
}

template <bool (PS::*Get)() const>
MonoBoolean GetBool(ScriptingRaise& raise, MonoObject* self)
{
    const PS* system = Synced(self, raise);
    return system != nullptr && (system->*Get)();
}

// The managed boolean is converted explicitly, since it is a separate type from the engine's bool.
template <void (PS::*Set)(bool)>
void SetBool(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (PS* system = Synced(self, raise))
        (system->*Set)(ScriptingBoolToBool(value));
}

template <int (PS::*Get)() const>
int GetInt(ScriptingRaise& raise, MonoObject* self)
{
    const PS* system = Synced(self, raise);
    return system != nullptr ? (system->*Get)() : 0;
}

template <void (PS::*Set)(int)>
void SetInt(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (PS* system = Synced(self, raise))
        (system->*Set)(value);
}

// Written out because the seed is a UInt32: the int templates take accessors of another type and
// do not fit.
UInt32 GetRandomSeed(ScriptingRaise& raise, MonoObject* self)
{
    const PS* system = Synced(self, raise);
    return system != nullptr ? system->GetRandomSeed() : 0u;
}

void SetRandomSeed(ScriptingRaise& raise, MonoObject* self, UInt32 value)
{
    if (PS* system = Synced(self, raise))
        system->SetRandomSeed(value);
}

// Resolves the receiver without Synced, so asking for the size does not stall the frame's jobs.
int GetSafeCollisionEventSize(ScriptingRaise& raise, MonoObject* self)
{
    const PS* system = ScriptingObjectToObjectOrThrow<PS>(self, raise);
    return system != nullptr ? system->GetSafeCollisionEventSize() : 0;
}

// The colour is returned through a pointer and cleared first, so a raising call leaves transparent
// black instead of undefined values.
void GetStartColor(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* value)
{
    *value = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    if (const PS* system = Synced(self, raise))
        *value = system->GetStartColor();
}

void SetStartColor(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* value)
{
    if (PS* system = Synced(self, raise))
        system->SetStartColor(*value);
}

// A static call without a receiver, which raises nothing: an ID that no longer names a collider
// just gives null.
MonoObject* InstanceIDToCollider(ScriptingRaise&, int instanceID)
{
    // The IDs come from collision events; anything else an ID may name now
    // (the slot reused by another object) is not handed out as a collider.
    Object* object = DerefInstanceID(instanceID);
    // The null test has to come first, as the class test dereferences the object.
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Collider)))
        return nullptr;
    return ObjectToScriptingObject(object);
}

// Replaces the system's particles with the first elements of the script's array.
void SetParticles(ScriptingRaise& raise, MonoObject* self, MonoArray* particles, int size)
{
    PS* system = Synced(self, raise);
    if (system == nullptr)
        return;
    const std::uintptr_t length = GetScriptingArraySize(particles);
    // A size outside 0 to length selects the whole array. For an array of 10, size 4 gives 4
    // records, while -1 and 12 both give 10; size 0 gives none. The sign is tested before the
    // cast, which would turn -1 into a huge number.
    const std::uintptr_t count =
        size >= 0 && static_cast<std::uintptr_t>(size) <= length ? static_cast<std::uintptr_t>(size) : length;
    // Points into the managed array itself, without a copy, so the native struct must match the
    // managed one in size and layout. An empty selection passes null because there may be no
    // element 0.
    ParticleSystemParticle* records =
        count > 0 ? static_cast<ParticleSystemParticle*>(
                        GetScriptingArrayElementAddress(particles, 0, static_cast<int>(sizeof(ParticleSystemParticle))))
                  : nullptr;
    system->SetParticles(records, static_cast<int>(std::min<std::uintptr_t>(count, INT32_MAX)));
}

// Fills the script's own array and returns how many elements were written, which lets a script
// reuse one array from frame to frame without a new allocation.
int GetParticles(ScriptingRaise& raise, MonoObject* self, MonoArray* particles)
{
    PS* system = Synced(self, raise);
    if (system == nullptr)
        return 0;
    const std::uintptr_t length = GetScriptingArraySize(particles);
    // The smaller of the two lengths: 100 live particles and an array of 30 give 30, and an array
    // of 200 gives 100. In the second case the elements from index 100 on are not part of the
    // result, so scripts must go by the returned count.
    const std::uintptr_t count = std::min<std::uintptr_t>(static_cast<std::uintptr_t>(system->GetParticleCount()), length);
    if (count == 0)
        return 0;
    auto* records = static_cast<ParticleSystemParticle*>(
        GetScriptingArrayElementAddress(particles, 0, static_cast<int>(sizeof(ParticleSystemParticle))));
    system->GetParticles(records, static_cast<int>(count));
    return static_cast<int>(count);
}

// Copies the events this system has with one game object into the script's array and returns their
// number. A failed receiver or game object raises and returns 0.
int GetCollisionEvents(ScriptingRaise& raise, MonoObject* self, MonoObject* gameObject, MonoArray* events)
{
    const PS* system = ScriptingObjectToObjectOrThrow<PS>(self, raise);
    if (system == nullptr)
        return 0;
    const GameObject* target = ScriptingObjectToObjectOrThrow<GameObject>(gameObject, raise);
    if (target == nullptr)
        return 0;
    // Limited to the int range because the count is later passed and returned as an int.
    const std::uintptr_t length = std::min<std::uintptr_t>(GetScriptingArraySize(events), INT32_MAX);
    if (length == 0)
        return 0;
    // The native event is larger than the script's, so the elements do not line up and the events
    // cannot be written directly into the managed array. They go through this temporary buffer and
    // are copied one at a time: event 2 starts at byte 80 of the managed data.
    dynamic_array<ParticleCollisionEvent> found(kMemTempAlloc);
    // Sized to the smaller of the array's length and the number of events that may exist: an array
    // of 16 with a safe size of 5 needs 5. The elements start uninitialised, so only the first
    // copied ones may be read.
    found.resize_uninitialized(std::min<std::uintptr_t>(length, static_cast<std::uintptr_t>(
                                                                     system->GetSafeCollisionEventSize())));
    // The target's instance ID selects the events, so the result can be smaller than the safe
    // size, which is asked for without a target.
    const int copied = system->GetCollisionEvents(target->GetInstanceID(), found.data(), static_cast<int>(found.size()));
    // Scripts get the first 40 bytes of each: not the body's ID.
    for (int i = 0; i < copied; ++i)
        std::memcpy(GetScriptingArrayElementAddress(events, static_cast<std::uintptr_t>(i),
                                                    static_cast<int>(kScriptCollisionEventSize)),
                    &found[static_cast<size_t>(i)], kScriptCollisionEventSize);
    return copied;
}

// The time is passed on as given; only the restart flag is converted.
void Simulate(ScriptingRaise& raise, MonoObject* self, float t, MonoBoolean restart)
{
    if (PS* system = Synced(self, raise))
        system->Simulate(t, ScriptingBoolToBool(restart));
}

// The flag passed to the system is fixed here and is not something scripts can choose; Clear does
// the same.
void Play(ScriptingRaise& raise, MonoObject* self)
{
    if (PS* system = Synced(self, raise))
        system->Play(true);
}

void Stop(ScriptingRaise& raise, MonoObject* self)
{
    if (PS* system = Synced(self, raise))
        system->Stop();
}

void Pause(ScriptingRaise& raise, MonoObject* self)
{
    if (PS* system = Synced(self, raise))
        system->Pause();
}

void Clear(ScriptingRaise& raise, MonoObject* self)
{
    if (PS* system = Synced(self, raise))
        system->Clear(true);
}

// False for a failed receiver too, with the exception raised alongside.
MonoBoolean IsAlive(ScriptingRaise& raise, MonoObject* self)
{
    const PS* system = Synced(self, raise);
    return system != nullptr && system->IsAlive();
}

// Emits by number only, with no check on the count here; EmitParticle below takes a complete
// particle instead.
void EmitCount(ScriptingRaise& raise, MonoObject* self, int count)
{
    if (PS* system = Synced(self, raise))
        system->Emit(count);
}

// The particle is read through the pointer after the wait, and only if the receiver resolved.
void EmitParticle(ScriptingRaise& raise, MonoObject* self, ParticleSystemParticle* particle)
{
    if (PS* system = Synced(self, raise))
        system->EmitParticle(*particle);
}
} // namespace

// The body is a template argument of InternalCall, so it must be a function known at compile time;
// a pointer chosen at run time cannot be registered this way.
#define VELTO_PS_ICALL(name, body) registrar("VeltoEngine.ParticleSystem::" name, InternalCall<body>())

// Get and set pairs are bound separately, so a property with only a getter here, such as
// isPlaying, time's neighbour duration or particleCount, is read-only on this side. A new entry
// that touches particles or settings should use a body that goes through Synced.
void RegisterParticleSystemInternalCalls(InternalCallRegistrar registrar)
{
    VELTO_PS_ICALL("InstanceIDToCollider", &InstanceIDToCollider);
    VELTO_PS_ICALL("get_startDelay", &GetFloat<&PS::GetStartDelay>);
    VELTO_PS_ICALL("set_startDelay", &SetFloat<&PS::SetStartDelay>);
    VELTO_PS_ICALL("get_isPlaying", &GetBool<&PS::IsPlaying>);
    VELTO_PS_ICALL("get_isStopped", &GetBool<&PS::IsStopped>);
    VELTO_PS_ICALL("get_isPaused", &GetBool<&PS::IsPaused>);
    VELTO_PS_ICALL("get_loop", &GetBool<&PS::GetLoop>);
    VELTO_PS_ICALL("set_loop", &SetBool<&PS::SetLoop>);
    VELTO_PS_ICALL("get_playOnAwake", &GetBool<&PS::GetPlayOnAwake>);
    VELTO_PS_ICALL("set_playOnAwake", &SetBool<&PS::SetPlayOnAwake>);
    VELTO_PS_ICALL("get_time", &GetFloat<&PS::GetTime>);
    VELTO_PS_ICALL("set_time", &SetFloat<&PS::SetTime>);
    // The script's duration is the system's length in seconds; the two names differ.
    VELTO_PS_ICALL("get_duration", &GetFloat<&PS::GetLengthInSec>);
    VELTO_PS_ICALL("get_playbackSpeed", &GetFloat<&PS::GetPlaybackSpeed>);
    VELTO_PS_ICALL("set_playbackSpeed", &SetFloat<&PS::SetPlaybackSpeed>);
    VELTO_PS_ICALL("get_particleCount", &GetInt<&PS::GetParticleCount>);
    VELTO_PS_ICALL("get_safeCollisionEventSize", &GetSafeCollisionEventSize);
    VELTO_PS_ICALL("get_enableEmission", &GetBool<&PS::GetEnableEmission>);
    VELTO_PS_ICALL("set_enableEmission", &SetBool<&PS::SetEnableEmission>);
    VELTO_PS_ICALL("get_emissionRate", &GetFloat<&PS::GetEmissionRate>);
    VELTO_PS_ICALL("set_emissionRate", &SetFloat<&PS::SetEmissionRate>);
    VELTO_PS_ICALL("get_startSpeed", &GetFloat<&PS::GetStartSpeed>);
    VELTO_PS_ICALL("set_startSpeed", &SetFloat<&PS::SetStartSpeed>);
    VELTO_PS_ICALL("get_startSize", &GetFloat<&PS::GetStartSize>);
    VELTO_PS_ICALL("set_startSize", &SetFloat<&PS::SetStartSize>);
    // The colour uses the INTERNAL_ names because it passes through a pointer, not as a return
    // value.
    VELTO_PS_ICALL("INTERNAL_get_startColor", &GetStartColor);
    VELTO_PS_ICALL("INTERNAL_set_startColor", &SetStartColor);
    VELTO_PS_ICALL("get_startRotation", &GetFloat<&PS::GetStartRotation>);
    VELTO_PS_ICALL("set_startRotation", &SetFloat<&PS::SetStartRotation>);
    VELTO_PS_ICALL("get_startLifetime", &GetFloat<&PS::GetStartLifetime>);
    VELTO_PS_ICALL("set_startLifetime", &SetFloat<&PS::SetStartLifetime>);
    VELTO_PS_ICALL("get_gravityModifier", &GetFloat<&PS::GetGravityModifier>);
    VELTO_PS_ICALL("set_gravityModifier", &SetFloat<&PS::SetGravityModifier>);
    VELTO_PS_ICALL("get_maxParticles", &GetInt<&PS::GetMaxParticles>);
    VELTO_PS_ICALL("set_maxParticles", &SetInt<&PS::SetMaxParticles>);
    VELTO_PS_ICALL("get_simulationSpace", &GetInt<&PS::GetSimulationSpace>);
    VELTO_PS_ICALL("set_simulationSpace", &SetInt<&PS::SetSimulationSpace>);
    VELTO_PS_ICALL("get_randomSeed", &GetRandomSeed);
    VELTO_PS_ICALL("set_randomSeed", &SetRandomSeed);
    VELTO_PS_ICALL("SetParticles", &SetParticles);
    VELTO_PS_ICALL("GetParticles", &GetParticles);
    VELTO_PS_ICALL("GetCollisionEvents", &GetCollisionEvents);
    VELTO_PS_ICALL("Internal_Simulate", &Simulate);
    VELTO_PS_ICALL("Internal_Play", &Play);
    VELTO_PS_ICALL("Internal_Stop", &Stop);
    VELTO_PS_ICALL("Internal_Pause", &Pause);
    VELTO_PS_ICALL("Internal_Clear", &Clear);
    VELTO_PS_ICALL("Internal_IsAlive", &IsAlive);
    // The two emit calls have different names and different bodies: this one takes a count, the
    // next a particle by pointer.
    VELTO_PS_ICALL("INTERNAL_CALL_Emit", &EmitCount);
    VELTO_PS_ICALL("Internal_Emit", &EmitParticle);
}

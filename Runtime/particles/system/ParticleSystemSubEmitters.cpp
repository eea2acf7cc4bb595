// Sub-emitters across the job boundary. Update0 copies each sub-system's
// emission settings into the state, so the job reads no other system; the
// job records its emissions as commands, and Update2 plays them back into
// the sub-systems on the main thread. A synchronous step executes them at
// once into the sub-system's staging particles instead.

#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/player/managers/TimeManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

namespace
{
// Bounds both the buffer size and the estimate's loop in CacheSubEmitters. Emissions past the
// buffer's end are dropped.
constexpr int kMaxSubEmitterCommands = 1024;
constexpr float kMinDirectionLength = 0.00001f;
// A fixed step at or below this skips the catch-up loop. A step of zero would never bring
// timeAlive down, and the loop would not end.
constexpr float kMinFixedStep = 0.0001f;

template <class T>
T* AllocateTempArray(int count)
{
    if (count <= 0)
        return nullptr;
    // The memory is raw and no constructor has run. A record type that needs construction is built
    // with placement new, and its destructor has to be called by hand before the free.
    return static_cast<T*>(AllocateLabelled(sizeof(T) * static_cast<size_t>(count), 16, kMemTempAlloc));
}
} // namespace

// Fills the three sub-emitter lists and, when sizeCommands is set, the command buffer. It starts
// by freeing what an earlier call left, so calling it twice leaks nothing. Without sizeCommands
// the buffer stays null with a maximum of 0, and an emission that would be recorded is dropped.
void ParticleSystem::CacheSubEmitters(bool sizeCommands, float dt)
{
    ParticleSystemState& state = *m_State;
    FreeSubEmitterCaches();
    if (!m_SubModule->GetEnabled())
        return;
    int total = 0;
    for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
    {
        ParticleSystem* systems[SubModule::kPerKind];
        const int count = m_SubModule->GetSubEmitterPtrs(kind, systems);
        SubEmitterList& list = state.SubEmitters(kind);
        list.data = AllocateTempArray<SubEmitterData>(count);
        // The count follows the allocation, so a list with null data reads as empty to each loop
        // over it.
        list.count = list.data != nullptr ? count : 0;
        for (int i = 0; i < list.count; ++i)
        {
            ParticleSystem& sub = *systems[i];
            SubEmitterData* data = new (&list.data[i]) SubEmitterData();
            data->emission = sub.m_EmissionModule.GetData();
            data->emissionState.Clear();
            data->startLifetime = sub.m_InitialModule.GetLifeTimeCurve().GetScalar();
            data->startDelay = sub.m_ReadOnlyState->startDelay;
            // A looping sub-system has no end, so a minimum taken against FLT_MAX never shortens
            // its emission window.
            data->lengthInSec = sub.m_ReadOnlyState->looping ? FLT_MAX : sub.m_ReadOnlyState->lengthInSec;
            data->emitter = &sub;
            // stopEmitting turns off the sub-system's own time and distance emission in its
            // Update1. Its particles then come from the parent's commands.
            sub.m_State->stopEmitting = true;
            sub.m_State->invalidateProcedural = true;
            sub.m_State->isSubEmitter = true;
        }
        total += list.count;
    }
    if (!sizeCommands || total == 0)
        return;

    // An estimate of the particles that may emit in this update: the count
    // now plus what each step of the frame adds, summed over the steps.
    const float step = GetTimeStep(dt, false);
    long long alive = static_cast<long long>(m_Particles.array_size());
    // The fallback for a dt that makes no full step: the live particles plus a margin of 5, so a
    // system with none alive still gets some room.
    long long estimate = 5 + alive;
    if (step >= 0.00001f && dt >= step)
    {
        // The estimate runs the emission on a copy of the carry. On the real one it would use up
        // particles that the job still has to emit.
        ParticleSystemEmissionState scratch = state.emissionState;
        long long sum = 0;
        float t = state.t;
        const int steps = SaturatingFloatToInt(dt / step);
        // Stops early once the sum reaches the cap, since the minimum below would cut it there
        // anyway. This also bounds the time spent on a long dt.
        for (int i = 0; i < steps && sum + 5 + alive < kMaxSubEmitterCommands; ++i)
        {
            size_t numContinuous = 0;
            const float toT = std::fmod(t + step, m_ReadOnlyState->lengthInSec);
            // Births are added and deaths are not taken off. With 100 alive and two steps that
            // emit 10 each, the sum is 110 + 120 = 230 and the estimate 230 + 5 + 120 = 355. Two
            // sub-emitters then ask for 710 commands.
            alive += static_cast<long long>(EmitFromModules(scratch, numContinuous, state.emitterVelocity, t, toT, step));
            sum += alive;
            t = toT;
        }
        estimate = sum + 5 + alive;
    }
    // The product is formed and clamped as long long, so it is at most 1024 before it is narrowed
    // to int.
    const long long capacity = std::min<long long>(kMaxSubEmitterCommands, total * estimate);
    state.subEmitterCommands = AllocateTempArray<SubEmitterEmitCommand>(static_cast<int>(capacity));
    state.maxSubEmitterCommands = state.subEmitterCommands != nullptr ? static_cast<int>(capacity) : 0;
    state.numSubEmitterCommands = 0;
}

// Safe to repeat: pointers and counts are reset after the free. Update2 must play the commands
// back first, since playback reads both the lists and the buffer released here.
void ParticleSystem::FreeSubEmitterCaches()
{
    ParticleSystemState& state = *m_State;
    for (int kind = kSubEmitterBirth; kind <= kSubEmitterDeath; ++kind)
    {
        SubEmitterList& list = state.SubEmitters(kind);
        // Undoes the placement new of CacheSubEmitters. It has to run before the memory itself is
        // freed.
        for (int i = 0; i < list.count; ++i)
            list.data[i].~SubEmitterData();
        if (list.data != nullptr)
            FreeLabelled(list.data, kMemTempAlloc);
        list.data = nullptr;
        list.count = 0;
    }
    if (state.subEmitterCommands != nullptr)
        FreeLabelled(state.subEmitterCommands, kMemTempAlloc);
    state.subEmitterCommands = nullptr;
    state.numSubEmitterCommands = 0;
    state.maxSubEmitterCommands = 0;
}

// Works out what one parent particle emits during dt and either records it as a command or carries
// it out at once. The carry belongs to the caller and is passed on to ComputeEmission, so the
// command copies its values after that call.
void ParticleSystem::EmitSubEmitter(ParticleSystemEmissionState& emissionState, const SubEmitterData& data, int type,
                                    int subIndex, const ParticleSystemParticles& particles, size_t index, float fromT,
                                    float dt, float length)
{
    ParticleSystemState& state = *m_State;
    Vector3f position = particles.position[index];
    Vector3f velocity = particles.velocity[index] + particles.animatedVelocity[index];
    // Commands carry world space; a local-space parent's particles are turned out of it.
    if (m_ReadOnlyState->moveWithTransform)
    {
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    // Cuts the window at the end of the loop: with fromT 4.99, dt 0.02 and length 5 it ends at 5,
    // not 5.01.
    const float toT = std::min(length, fromT + dt);
    size_t amount = 0;
    size_t numContinuous = 0;
    ComputeEmission(emissionState, amount, numContinuous, data.emission, velocity, fromT, toT, dt, length);
    if (amount == 0)
        return;
    SubEmitterEmitCommand command;
    command.particleSpacing = emissionState.particleSpacing;
    command.toEmitAccumulator = emissionState.toEmitAccumulator;
    command.position = position;
    command.velocity = velocity;
    command.type = type;
    command.subEmitterIndex = subIndex;
    // The counts are size_t and the command stores int, so a huge amount saturates instead of
    // turning negative, which ExecuteSubEmitterCommand would take as nothing to emit.
    command.particleCount = static_cast<int>(std::min<size_t>(amount, INT32_MAX));
    command.continuousCount = static_cast<int>(std::min<size_t>(numContinuous, INT32_MAX));
    command.deltaTime = dt;
    command.t = fromT;
    command.timeAlive = 0.0f;
    // The immediate path writes to the target's staging array, while playback writes to its
    // m_Particles. The command's timeAlive is 0 here, so no catch-up steps follow.
    if (!state.useSubEmitterCommandBuffer)
    {
        ExecuteSubEmitterCommand(*data.emitter, data.emitter->m_ParticlesStaging, command);
        return;
    }
    // A full buffer drops the emission.
    if (state.numSubEmitterCommands < state.maxSubEmitterCommands)
        state.subEmitterCommands[state.numSubEmitterCommands++] = command;
}

// Appends the command's particles to the given array, oriented along the parent's velocity, and
// starts them with the target's modules. Particles already in the array are left alone.
void ParticleSystem::ExecuteSubEmitterCommand(ParticleSystem& target, ParticleSystemParticles& into,
                                              const SubEmitterEmitCommand& command)
{
    if (command.particleCount <= 0)
        return;
    const float speed = Magnitude(command.velocity);
    const Vector3f direction = speed > kMinDirectionLength ? command.velocity / speed : Vector3f(0.0f, 0.0f, 0.0f);
    // The up vector shifts from z towards y as the direction nears the z axis. A direction of (1,
    // 0, 0) gives d = 0 and up = z; (0, 0, 1) gives d = 1 and up = y, where z would be parallel to
    // the direction.
    const float d = std::fabs(Dot(direction, Vector3f(0.0f, 0.0f, 1.0f)));
    const Vector3f up = Vector3f(0.0f, 0.0f, 1.0f) * (1.0f - d) + Vector3f(0.0f, 1.0f, 0.0f) * d;
    Matrix3x3f rotation;
    Matrix4x4f matrix;
    if (LookRotationToMatrix(direction, up, &rotation))
        matrix.FromMatrix3x3(rotation);
    else
        matrix.SetIdentity();
    // Set after the rotation, because SetIdentity would wipe out a position written earlier.
    matrix.SetPosition(command.position);
    Vector3f velocity = command.velocity;
    const ParticleSystemReadOnlyState& readOnly = *target.m_ReadOnlyState;
    // The command is in world space. A target that moves with its transform keeps its particles in
    // local space, so matrix and velocity are both converted.
    if (readOnly.moveWithTransform)
    {
        Matrix4x4f local;
        Matrix4x4f::MultiplyAffine(target.m_State->worldToLocal, matrix, local);
        matrix = local;
        velocity = target.m_State->worldToLocal.MultiplyVector3(velocity);
    }
    const float t = readOnly.looping ? std::fmod(command.t, readOnly.lengthInSec) : command.t;

    const size_t fromIndex = into.array_size();
    // With 990 particles, a limit of 1000 and a command for 20, wanted is 1000 and 10 are started.
    // An array already at or over the limit returns below and is never shrunk.
    const size_t wanted = std::min(target.m_InitialModule.GetParticleLimit(),
                                   fromIndex + static_cast<size_t>(command.particleCount));
    if (wanted <= fromIndex)
        return;
    into.array_resize(wanted);
    ParticleSystemEmissionState emission;
    emission.particleSpacing = command.particleSpacing;
    emission.toEmitAccumulator = command.toEmitAccumulator;
    target.StartModules(emission, velocity, matrix, into, fromIndex, command.deltaTime, t,
                        static_cast<size_t>(command.continuousCount), 0.0f);
    if (fromIndex == 0)
        target.KeepUpdating();

    // The new particles catch up with the time since the command was recorded.
    const TimeManager* time = GetTimeManagerPtr();
    const float fixedStep = time != nullptr ? time->GetFixedTimestep() : 0.0f;
    if (fixedStep > kMinFixedStep)
    {
        float timeAlive = command.timeAlive;
        // A command 0.05 s old with a fixed step of 0.02 gets two steps, and the remaining 0.01 is
        // dropped. Starting at fromIndex keeps the older particles from being aged twice.
        while (fixedStep <= timeAlive)
        {
            target.UpdateModulesIncremental(into, fromIndex, fixedStep);
            timeAlive -= fixedStep;
        }
    }
}

void ParticleSystem::PlaybackSubEmitterCommands()
{
    ParticleSystemState& state = *m_State;
    for (int c = 0; c < state.numSubEmitterCommands; ++c)
    {
        const SubEmitterEmitCommand& command = state.subEmitterCommands[c];
        // SubEmitters() returns the death list for any kind it does not recognise, so a bad type
        // has to be stopped before the lookup.
        if (command.type < kSubEmitterBirth || command.type > kSubEmitterDeath)
            continue;
        const SubEmitterList& list = state.SubEmitters(command.type);
        if (command.subEmitterIndex < 0 || command.subEmitterIndex >= list.count)
            continue;
        // A script may have destroyed the sub-system while the job ran.
        ParticleSystem* systems[SubModule::kPerKind];
        // The cached pointer may dangle, so it is compared with a freshly resolved one before it
        // is dereferenced. This is repeated for each command.
        const int resolved = m_SubModule->GetSubEmitterPtrs(command.type, systems);
        ParticleSystem* target = list.data[command.subEmitterIndex].emitter;
        if (command.subEmitterIndex >= resolved || systems[command.subEmitterIndex] != target)
            continue;
        ExecuteSubEmitterCommand(*target, target->m_Particles, command);
    }
    // Prevents a second call from emitting the same commands again.
    state.numSubEmitterCommands = 0;
}

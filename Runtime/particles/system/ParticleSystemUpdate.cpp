// One system's step in three parts: Update0 on the main thread takes
// everything the job needs from other objects (transform, renderer, gravity,
// sub-emitter settings); Update1, normally a job, simulates; Update2 on the
// main thread plays back what the job recorded and hands the bounds on.

#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/player/managers/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// At or below this frame time Update0 keeps the previous emitter velocity, since dividing by so
// small a dt would blow it up.
constexpr float kMinFrameDelta = 0.0001f;
// The longest step of the variable mode. Longer frames are divided into equal parts no longer than
// this.
constexpr float kMaxStep = 0.03f;
// Update1 returns without simulating when the step is shorter than this, which also covers a
// paused system in variable mode, where dt and step are 0.
constexpr float kMinStep = 0.00001f;
/// More sub-steps than this in one update make the step grow instead: a
/// huge playback speed or Simulate time must not hang the game (two
/// thousand fixed steps are 40 seconds of play at 50 a second).
constexpr float kMaxSubSteps = 2000.0f;
} // namespace

// Picks the length of one sub-step. A variable dt of 0.1 gives ceil(0.1 / 0.03) = 4 steps of
// 0.025. A fixed step of 0.02 with a dt of 100 would need 5000 steps, so it grows to 100 / 2000 =
// 0.05 and grown is set.
float ParticleSystem::GetTimeStep(float dt, bool fixedTimeStep, bool* grown) const
{
    if (grown != nullptr)
        *grown = false;
    float step;
    if (fixedTimeStep)
    {
        const TimeManager* time = GetTimeManagerPtr();
        step = time != nullptr ? time->GetFixedTimestep() : TimeManager::kDefaultFixedTimestep;
    }
    else if (dt <= kMaxStep)
        step = dt;
    else
        step = dt / std::ceil(dt / kMaxStep);
    // Written as a negated comparison so that a NaN quotient also counts as over the cap.
    if (step > 0.0f && !(dt / step <= kMaxSubSteps))
    {
        // Jobs run this too: the warning waits for the main thread's Update2.
        step = dt / kMaxSubSteps;
        // Left for ReportSubStepCap, which Update2 calls on the main thread.
        m_CappedStep = step;
        if (grown != nullptr)
            *grown = true;
    }
    return step;
}

// Warns once for a system, however many updates hit the cap afterwards.
void ParticleSystem::ReportSubStepCap()
{
    if (m_CappedStep <= 0.0f || m_ReportedSubStepCap)
        return;
    m_ReportedSubStepCap = true;
    WarningStringObject(FormatString("Particle system '%s' would take more than 2000 steps in one update; "
                                     "its step grows to %g seconds",
                                     GetName(), static_cast<double>(m_CappedStep)),
                        GetInstanceID());
}

// Copies into the state what the job would otherwise have to ask of the renderer and modules. It
// runs after TakeTransformState because ComputeGravity is given the state, with the matrices of
// this update.
void ParticleSystem::TakeJobSnapshot(const Vector3f& physicsGravity)
{
    ParticleSystemState& state = *m_State;
    state.gravity = m_InitialModule.ComputeGravity(*m_ReadOnlyState, state, physicsGravity);
    state.procedural = SupportsProcedural();
    const ParticleSystemRenderer* renderer = GetRenderer();
    state.rendererMode = renderer != nullptr ? renderer->GetRenderMode() : -1;
    state.rendererVelocityScale = renderer != nullptr ? renderer->GetVelocityScale() : 0.0f;
    state.rendererLengthScale = renderer != nullptr ? renderer->GetLengthScale() : 0.0f;
}

// Switches on the optional per-particle arrays that the enabled modules and the renderer need. The
// live and the staging array are always switched together, so that both hold the same fields.
void ParticleSystem::TakeParticleNeeds()
{
    ParticleSystemRenderer* renderer = GetRenderer();
    if (renderer != nullptr && renderer->GetRenderMode() == kParticleRenderMesh)
        renderer->SetUsesAxisOfRotationRec();
    if (m_RotationModule->GetEnabled() || m_RotationBySpeedModule->GetEnabled())
    {
        m_Particles.SetUsesRotationalSpeed();
        m_ParticlesStaging.SetUsesRotationalSpeed();
    }
    if (m_SubModule->GetEnabled())
    {
        const int births = m_SubModule->GetSubEmitterTypeCount(kSubEmitterBirth);
        if (births > 0)
        {
            m_Particles.SetUsesEmitAccumulator(births);
            m_ParticlesStaging.SetUsesEmitAccumulator(births);
        }
    }
}

// The order matters. The transform comes first because velocity, gravity and the module
// preparations read it from the state, and the particle needs are settled before the job touches
// the arrays.
void ParticleSystem::Update0(ParticleSystem& system, float dt, bool, const Vector3f& physicsGravity)
{
    ParticleSystemState& state = *system.m_State;
    // Has to be read before TakeTransformState replaces the matrix, or the distance moved would
    // always be zero.
    const Vector3f oldPosition = state.localToWorld.GetPosition();
    system.TakeTransformState();
    if (state.playing && dt > kMinFrameDelta)
    {
        // Particles that move with the transform see a resting emitter. Otherwise a move of 1 unit
        // in 0.02 s gives 50 units a second.
        state.emitterVelocity = system.m_ReadOnlyState->moveWithTransform
                                    ? Vector3f(0.0f, 0.0f, 0.0f)
                                    : (state.localToWorld.GetPosition() - oldPosition) / dt;
    }
    system.AddStagingBuffer();
    system.TakeParticleNeeds();
    // The playing flag is passed as sizeCommands: a stopped system emits nothing in Update1 and
    // needs no command buffer.
    if (system.m_SubModule->GetEnabled())
        system.CacheSubEmitters(state.playing, dt);
    system.TakeJobSnapshot(physicsGravity);
    if (system.m_CollisionModule->GetEnabled())
        system.m_CollisionModule->BeforeUpdate(*system.m_ReadOnlyState, state);
    if (system.m_ExternalForcesModule->GetEnabled())
        ExternalForcesModule::BeforeUpdate(state);
}

void ParticleSystem::Update1(ParticleSystem& system, ParticleSystemParticles& particles, float dt,
                             bool fixedTimeStep, bool useProcedural, int rayBudget)
{
    ParticleSystemState& state = *system.m_State;
    const ParticleSystemReadOnlyState& readOnly = *system.m_ReadOnlyState;
    state.rayBudget = rayBudget;
    // A negative playback speed counts as 0, so time never runs backwards.
    dt *= std::max(0.0f, readOnly.speed);
    // A non-finite frame (an infinite playback speed) is not stepped: it
    // would only fill the particles with NaN.
    if (!std::isfinite(dt))
        return;
    bool grownStep = false;
    const float step = system.GetTimeStep(dt, fixedTimeStep, &grownStep);
    // The negated form also returns on a NaN step.
    if (!(step >= kMinStep))
        return;
    if (state.playing)
    {
        // Time short of a full step stays here for the next update. With a fixed step of 0.02, a
        // dt of 0.05 runs two steps and leaves 0.01.
        state.accumulatedDt += dt;
        // Distance emission happens once for the whole update, ahead of the sub-steps, while time
        // emission happens inside them in UpdateIncremental.
        if (system.m_EmissionModule.GetEmissionType() == kEmissionTypeDistance && !state.stopEmitting)
        {
            float toT = state.t + state.accumulatedDt;
            // A looping system wraps the end time and another one stops at its length: at length
            // 5, an end of 5.5 becomes 0.5 or 5.
            toT = readOnly.looping ? std::fmod(toT, readOnly.lengthInSec) : std::min(toT, readOnly.lengthInSec);
            size_t numContinuous = 0;
            const size_t amount =
                system.EmitFromModules(state.emissionState, numContinuous, state.emitterVelocity, state.t, toT, dt);
            system.StartParticles(particles, toT, dt, numContinuous, amount, 0.0f);
        }
        system.UpdateIncremental(particles, step, useProcedural, grownStep);
        if (useProcedural)
            system.UpdateProcedural();
    }
    // Also reached when the system is not playing, so the bounds still follow the particles it
    // holds.
    system.UpdateBounds(particles);
}

// Uses up accumulatedDt one step at a time. Each pass moves the clock, ages what exists and then
// emits, so particles born in a pass are not aged by that same pass's module update.
void ParticleSystem::UpdateIncremental(ParticleSystemParticles& particles, float step, bool useProcedural,
                                       bool grownStep)
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& readOnly = *m_ReadOnlyState;
    // The start delay is paid out of the accumulated time first. A delay of 0.5 against 0.7 leaves
    // 0.2 to simulate; against 0.3 it leaves a delay of 0.2 and nothing to simulate.
    if (state.delayT > 0.0f)
    {
        const float delay = state.delayT;
        state.delayT = std::max(0.0f, delay - state.accumulatedDt);
        state.accumulatedDt = std::max(0.0f, state.accumulatedDt - delay);
    }
    // This count serves the catch-up argument of StartParticles. The loop itself is driven by
    // accumulatedDt.
    const int steps = SaturatingFloatToInt(state.accumulatedDt / step);
    for (int i = 0; state.accumulatedDt >= step; ++i)
    {
        const float prevT = state.t;
        state.t += step;
        // Ages the commands of earlier passes before this pass records its own. A command from the
        // first of three passes therefore ends two steps old, which playback makes up for.
        for (int c = 0; c < state.numSubEmitterCommands; ++c)
            state.subEmitterCommands[c].timeAlive += step;
        // At length 5, a clock of 4.99 moved by 0.02 becomes 0.01 and one more loop is counted.
        if (readOnly.looping && state.t > readOnly.lengthInSec)
        {
            state.t -= readOnly.lengthInSec;
            state.numLoops += 1;
        }
        if (!readOnly.looping)
            state.t = std::min(state.t, readOnly.lengthInSec);
        // Set ahead of the emission below, so the pass that reaches the end no longer emits by
        // time. Passes after it still age the living particles.
        if (!readOnly.looping && state.t >= readOnly.lengthInSec)
        {
            state.needRestart = true;
            state.stopEmitting = true;
        }

        // In procedural mode no particle is stepped. The recorded batches grow older, and Update1
        // calls UpdateProcedural once the loop is done.
        if (useProcedural)
        {
            for (ProceduralEmissionBatch& batch : state.proceduralBatches)
                batch.age += step;
        }
        else
            UpdateModulesIncremental(particles, 0, step);

        if (m_EmissionModule.GetEmissionType() == kEmissionTypeTime && !state.stopEmitting)
        {
            size_t numContinuous = 0;
            size_t amount =
                EmitFromModules(state.emissionState, numContinuous, state.emitterVelocity, prevT, state.t, step);
            // A grown step can be days long: starting the particle limit in
            // each of its 2,000 steps only to kill nearly all of it made one
            // huge Simulate take seconds.
            if (grownStep && !useProcedural)
                DropParticlesDeadByUpdateEnd(state.emissionState, numContinuous, amount, step,
                                             !(state.accumulatedDt - step >= step));
            // The last argument of StartParticles is the number of passes still to come: of four
            // passes, the first hands over 3 and the last 0.
            if (useProcedural)
                RecordProceduralBatch(amount, numContinuous, step);
            else
                StartParticles(particles, state.t, step, numContinuous, amount, static_cast<float>(steps - 1 - i));
        }
        // The drop call above looks ahead at this subtraction: its last argument is true when less
        // than one step will remain, that is, in the final pass.
        state.accumulatedDt -= step;
        AddStagingBuffer();
        // Refreshes the bounds between passes when external forces are on. After the final pass
        // Update1 does it anyway, hence the test for another step.
        if (!useProcedural && state.accumulatedDt >= step && m_ExternalForcesModule->GetEnabled())
            UpdateBounds(particles);
    }
}

// Runs the modules that set velocities and rotation speeds, before anything ages or moves. The
// clamp follows the velocity and force modules, and rotation by speed follows the clamp, so a
// change of this order changes the speeds they work on.
void ParticleSystem::UpdatePreSimulationModules(ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex,
                                                float dt)
{
    const ParticleSystemReadOnlyState& readOnly = *m_ReadOnlyState;
    const ParticleSystemState& state = *m_State;
    m_InitialModule.Update(state, particles, fromIndex, toIndex, dt);
    if (m_RotationModule->GetEnabled())
        m_RotationModule->Update(particles, fromIndex, toIndex);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->Update(readOnly, state, particles, fromIndex, toIndex);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->Update(readOnly, state, particles, fromIndex, toIndex, dt);
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->Update(readOnly, state, particles, fromIndex, toIndex, dt);
    if (m_ClampVelocityModule->GetEnabled())
        m_ClampVelocityModule->Update(readOnly, state, particles, fromIndex, toIndex);
    if (m_RotationBySpeedModule->GetEnabled())
        m_RotationBySpeedModule->Update(particles, fromIndex, toIndex);
}

// Advances the particles from fromIndex to the end by dt: modules, ageing, movement, rotation,
// then sub-emitters and collision. Playback passes the index of the first new particle to bring
// those alone up to date.
void ParticleSystem::UpdateModulesIncremental(ParticleSystemParticles& particles, size_t fromIndex, float dt)
{
    UpdatePreSimulationModules(particles, fromIndex, particles.array_size(), dt);

    size_t count = particles.array_size();
    // No increment here: the index stays put after a kill. If particle 2 of 5 dies, particle 4
    // takes slot 2, the count drops to 4 and slot 2 is looked at again.
    for (size_t i = fromIndex; i < count;)
    {
        particles.lifetime[i] -= dt;
        // The last particle moves into a dead one's slot and is aged next.
        if (particles.lifetime[i] < 0.0f)
            KillParticle(particles, i, count);
        else
            ++i;
    }
    // Cuts off the dead tail before movement and the modules below go over the array.
    particles.array_resize(count);
    // The animated velocity is added for the movement alone and never stored into velocity, so it
    // does not build up from step to step.
    for (size_t i = fromIndex; i < count; ++i)
        particles.position[i] += (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
    if (particles.usesRotationalSpeed)
    {
        for (size_t i = fromIndex; i < count; ++i)
            particles.rotation[i] += particles.rotationalSpeed[i] * dt;
    }

    // Birth sub-emitters run after the move and therefore emit from the new positions.
    if (m_SubModule->GetEnabled())
        m_SubModule->UpdateBirth(*this, *m_State, particles, fromIndex, count, dt);
    if (m_CollisionModule->GetEnabled())
        m_CollisionModule->Update(*this, *m_ReadOnlyState, *m_State, particles, fromIndex, dt);
}

// Works out the display values without changing the particles, so nothing accumulates and it can
// be repeated. The output arrays are indexed by particle, not from 0: a call for 100 to 200 writes
// entries 100 to 199.
void ParticleSystem::UpdateModulesNonIncremental(const ParticleSystemParticles& particles, ColorRGBA32* colors,
                                                 float* sizes, float* sheetIndices, size_t from, size_t to) const
{
    // The stored values go in first, since the modules below work on these arrays and any of them
    // may be disabled.
    for (size_t i = from; i < to; ++i)
    {
        colors[i] = particles.color[i];
        sizes[i] = particles.size[i];
    }
    if (m_ColorModule->GetEnabled())
        m_ColorModule->Update(particles, colors, from, to);
    if (m_ColorBySpeedModule->GetEnabled())
        m_ColorBySpeedModule->Update(particles, colors, from, to);
    if (m_SizeModule->GetEnabled())
        m_SizeModule->Update(particles, sizes, from, to);
    if (m_SizeBySpeedModule->GetEnabled())
        m_SizeBySpeedModule->Update(particles, sizes, from, to);
    // Without an array nobody reads sheet positions (the combined draws of
    // several systems have no sheet).
    if (sheetIndices == nullptr)
        return;
    if (m_UVModule->GetEnabled())
        m_UVModule->Update(particles, sheetIndices, from, to);
    else
        std::fill(sheetIndices + from, sheetIndices + to, 0.0f);
}

void ParticleSystem::GetNumTiles(int& tilesX, int& tilesY) const
{
    tilesX = tilesY = 1;
    if (m_UVModule->GetEnabled())
        m_UVModule->GetNumTiles(tilesX, tilesY);
}

// Commands are played back before the caches are freed, because playback needs the lists. The
// renderer gets its bounds once the staged particles have been taken in.
void ParticleSystem::Update2(ParticleSystem& system, bool)
{
    ParticleSystemState& state = *system.m_State;
    if (state.numSubEmitterCommands > 0)
        system.PlaybackSubEmitterCommands();
    system.FreeSubEmitterCaches();
    CollisionModule::AfterUpdate(state);
    ExternalForcesModule::AfterUpdate(state);
    system.AddStagingBuffer();
    system.UpdateRendererBounds();
    system.ReportSubStepCap();
}

void ParticleSystem::UpdateRendererBounds()
{
    if (ParticleSystemRenderer* renderer = GetRenderer())
        renderer->SetLocalAABBFromParticles(renderer->CombineBounds());
}

// Runs all three parts in a row on the calling thread, with the live array as the job's target.
void ParticleSystem::SimulateStep(ParticleSystem& system, float dt, bool fixedTimeStep, bool useProcedural,
                                  int rayBudget, const Vector3f& physicsGravity)
{
    // Cleared before Update0, so that sub-emitter emissions are executed at once. The flag stays
    // cleared afterwards.
    system.m_State->useSubEmitterCommandBuffer = false;
    Update0(system, dt, fixedTimeStep, physicsGravity);
    Update1(system, system.m_Particles, dt, fixedTimeStep, useProcedural, rayBudget);
    Update2(system, fixedTimeStep);
}

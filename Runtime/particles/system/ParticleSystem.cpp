/*
 * Carries one particle system through loading, playing, stopping, scripted emission and culling.
 * Two flags steer it: Play rewinds the clock only when needRestart is set, and Clear ends playing
 * only when stopEmitting is set. The manager's list holds the systems to be stepped, and each
 * listed system knows its slot through m_ManagerIndex. Culling empties a system that supports
 * procedural simulation and notes the time, and unculling simulates it again up to the present.
 * Run-time changes that would spoil such a recomputation set invalidateProcedural.
 */
#include "Runtime/particles/system/ParticleSystem.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleGravity.h"
#include "Runtime/particles/system/ParticleSystemManager.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/managers/TimeManager.h"

#include <algorithm>

IMPLEMENT_CLASS_WITH_CALLBACKS(ParticleSystem, &ParticleSystem::InitializeClass, nullptr,
                               &ParticleSystem::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

namespace
{
constexpr float kMinLength = 0.1f;
constexpr float kMaxLength = 100000.0f;

UInt8 ColorChannelByte(float value)
{
    // Clamped first, because converting a float beyond the byte's range is undefined. The added
    // half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<UInt8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

double CurrentTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}
} // namespace

void ParticleSystemReadOnlyState::CheckConsistency()
{
    // With the constant as first argument of std::max, NaN yields the constant: a NaN length
    // becomes 0.1 and a NaN delay or speed becomes 0. A length of 0 is raised to 0.1 as well.
    lengthInSec = std::min(kMaxLength, std::max(kMinLength, lengthInSec));
    startDelay = std::max(0.0f, startDelay);
    speed = std::max(0.0f, speed);
}

// An m_ManagerIndex of -1 means not listed; AddToManager, RemoveFromManager and the destructor all
// test for it.
ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_ReadOnlyState(new ParticleSystemReadOnlyState()),
      m_State(new ParticleSystemState()), m_SizeModule(new SizeModule()), m_RotationModule(new RotationModule()),
      m_ColorModule(new ColorModule()), m_UVModule(new UVModule()), m_VelocityModule(new VelocityModule()),
      m_ForceModule(new ForceModule()), m_ExternalForcesModule(new ExternalForcesModule()),
      m_ClampVelocityModule(new ClampVelocityModule()), m_SizeBySpeedModule(new SizeBySpeedModule()),
      m_RotationBySpeedModule(new RotationBySpeedModule()), m_ColorBySpeedModule(new ColorBySpeedModule()),
      m_CollisionModule(new CollisionModule()), m_SubModule(new SubModule()), m_JobDeltaTime(1.0f),
      m_LastCollisionQuality(0), m_CollisionInterval(0), m_CollisionCountdown(0), m_RayBudget(0),
      m_ManagerIndex(-1), m_CappedStep(0.0f), m_ReportedSubStepCap(false)
{
}

ParticleSystem::~ParticleSystem()
{
    // A system destroyed while listed must not be stepped (or be running) any more.
    if (m_ManagerIndex != -1)
    {
        SyncJobs();
        RemoveFromManager();
    }
    m_ShapeModule.Detach();
}

void ParticleSystem::InitializeClass()
{
    RegisterMessageHandler<ParticleSystem, &ParticleSystem::OnDidModifyMeshDelete>(kOnDidModifyMeshDelete,
                                                                                    ClassID(Mesh));
    RegisterMessageHandler<ParticleSystem, &ParticleSystem::OnDidModifyMesh>(kOnDidModifyMesh,
                                                                              kMessageParameterNone);
}

void ParticleSystem::CleanupClass()
{
    ResetRandomSeedCounter();
}

void ParticleSystem::OnDidModifyMeshDelete(MessageData&)
{
    m_ShapeModule.ForgetMesh();
}

void ParticleSystem::OnDidModifyMesh(MessageData&)
{
    m_ShapeModule.RebuildMeshData();
}

// Clamps the modules whether enabled or not, so one switched on later already holds checked
// values. A new module needs its call here, as CheckConsistency reaches the modules through this
// method.
void ParticleSystem::ApplyReadClamps()
{
    m_ReadOnlyState->CheckConsistency();
    m_InitialModule.CheckConsistency();
    m_ShapeModule.CheckConsistency();
    m_EmissionModule.CheckConsistency();
    m_SizeModule->CheckConsistency();
    m_RotationModule->CheckConsistency();
    m_ColorModule->CheckConsistency();
    m_UVModule->CheckConsistency();
    m_VelocityModule->CheckConsistency();
    m_ForceModule->CheckConsistency();
    m_ExternalForcesModule->CheckConsistency();
    m_ClampVelocityModule->CheckConsistency();
    m_SizeBySpeedModule->CheckConsistency();
    m_RotationBySpeedModule->CheckConsistency();
    m_ColorBySpeedModule->CheckConsistency();
    m_CollisionModule->CheckConsistency();
    m_SubModule->CheckConsistency();
}

void ParticleSystem::CheckConsistency()
{
    Component::CheckConsistency();
    ApplyReadClamps();
}

void ParticleSystem::ResetToDefaults()
{
    Component::ResetToDefaults();
    GameObject* gameObject = GetGameObjectPtr();
    // A renderer already present is left untouched, materials included, so a repeated reset
    // neither adds a second one nor clears its material.
    if (gameObject == nullptr || gameObject->QueryComponentExact<ParticleSystemRenderer>() != nullptr)
        return;
    std::string error;
    Component* added = AddComponent(*gameObject, ClassID(ParticleSystemRenderer), nullptr, &error);
    if (added == nullptr)
    {
        // The failure is only logged; the system then stays without a renderer, which GetRenderer
        // reports as null.
        LogString(error);
        return;
    }
    ParticleSystemRenderer& renderer = static_cast<ParticleSystemRenderer&>(*added);
    // Slot 0 has to exist before the null material is assigned to it.
    if (renderer.GetMaterialCount() < 1)
        renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(), 0);
}

void ParticleSystem::TakeTransformState()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    // Without a transform the state keeps its previous matrices and scale.
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    // Both matrices hold position and rotation only; the scale is kept apart in emitterScale.
    m_State->localToWorld.SetTR(position, rotation);
    m_State->worldToLocal.SetTRInverse(position, rotation);
    m_State->emitterScale = transform->GetWorldScaleLossy();
}

void ParticleSystem::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    m_InitialModule.ResetSeed(*m_ReadOnlyState);
    m_ShapeModule.Awake(*this, *m_ReadOnlyState);
    // Seeds and shape are prepared above even for an inactive system; what follows concerns active
    // ones outside a default load.
    if (mode == kDefaultAwakeFromLoad || !IsActive())
        return;
    // Its load takes the room its particles need, not the first emission,
    // which may come mid-race, on a job or on the main thread.
    if (IsGameRunning())
        ReserveParticleRoom();
    // Taken before Play, which may already simulate a prewarm from this state.
    TakeTransformState();
    m_State->maxSize = 0.0f;
    m_State->invalidateProcedural = false;
    if (IsGameRunning() && m_ReadOnlyState->playOnAwake)
        Play(true);
    // Also lists a system that kept particles without Play being called. After a Play that listed
    // it, AddToManager returns at once.
    if (m_Particles.array_size() > 0 || m_State->playing)
        AddToManager();
}

void ParticleSystem::Deactivate(int operation)
{
    Component::Deactivate(operation);
    // Running jobs must end before Clear empties the arrays they may be working on.
    SyncJobs();
    // Both flags precede Clear, which reads stopEmitting and then also ends playing. A later Play
    // starts from the beginning.
    m_State->needRestart = true;
    m_State->stopEmitting = true;
    Clear(false);
    RemoveFromManager();
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentExact<ParticleSystemRenderer>() : nullptr;
}

// ---- The manager's list ----

ParticleSystemManager::ParticleSystemManager() : systems(kMemDynamicArray)
{
    systems.reserve(32);
}

ParticleSystemManager& GetParticleSystemManager()
{
    static ParticleSystemManager manager;
    return manager;
}

void ParticleSystem::AddToManager()
{
    if (m_ManagerIndex != -1)
        return;
    ParticleSystemManager& manager = GetParticleSystemManager();
    // The size before the push is the slot that the push fills.
    m_ManagerIndex = static_cast<int>(manager.systems.size());
    manager.systems.push_back(this);
}

void ParticleSystem::RemoveFromManager()
{
    if (m_ManagerIndex == -1)
        return;
    ParticleSystemManager& manager = GetParticleSystemManager();
    const size_t slot = static_cast<size_t>(m_ManagerIndex);
    ParticleSystem* last = manager.systems.back();
    // The last system fills the gap, so removal costs the same at any length but does not keep the
    // order. Removing B from A, B, C leaves A, C, with C's index now 1. If this system is itself
    // the last, it is written over itself, which is why its index is set to -1 only at the end.
    manager.systems[slot] = last;
    last->m_ManagerIndex = static_cast<int>(slot);
    manager.systems.pop_back();
    m_ManagerIndex = -1;
}

// ---- Script operations ----

void ParticleSystem::Play(bool autoPrewarm)
{
    if (!IsActive())
        return;
    ParticleSystemState& state = *m_State;
    if (state.isSubEmitter)
    {
        // Driven by its parent: it never emits on its own.
        if (!state.playing)
            state.playing = state.needRestart = true;
        return;
    }
    state.stopEmitting = false;
    state.playing = true;
    // Set after Stop or Deactivate, clear after Pause or Simulate. A paused system therefore goes
    // on from its kept time and particles, while a stopped one rewinds.
    if (state.needRestart)
    {
        if (m_ReadOnlyState->prewarm)
        {
            // Simulate calls Play again, but with autoPrewarm false, so the prewarm does not
            // recurse.
            if (autoPrewarm && m_ReadOnlyState->looping)
                Simulate(0.0f, true);
        }
        else
            state.delayT = m_ReadOnlyState->startDelay;
        // Simulate ends with playing false, so the flag is set again after a prewarm.
        state.playing = true;
        state.t = 0.0f;
        state.numLoops = 0;
        state.invalidateProcedural = false;
        state.accumulatedDt = 0.0f;
        state.emissionState.Clear();
    }
    // A system that is still culled stays unlisted. Cull notes a new start time, from which Uncull
    // later catches up.
    if (state.culled && SupportsProcedural())
        Cull();
    else
        AddToManager();
}

void ParticleSystem::Stop()
{
    // Particles and list entry are left alone, so those already alive can live out their time.
    m_State->needRestart = true;
    m_State->stopEmitting = true;
}

void ParticleSystem::Pause()
{
    m_State->playing = false;
    // With needRestart clear, the next Play resumes instead of rewinding, and IsAlive stays true
    // even without particles.
    m_State->needRestart = false;
    RemoveFromManager();
}

void ParticleSystem::Clear(bool updateRenderer)
{
    m_Particles.array_clear();
    m_ParticlesStaging.array_clear();
    m_State->proceduralBatches.clear();
    // Without stopEmitting the system goes on playing, and emits anew from an empty state.
    if (m_State->stopEmitting)
    {
        m_State->playing = false;
        RemoveFromManager();
    }
    if (updateRenderer)
    {
        UpdateBoundsOnMainThread();
        Update2(*this, false);
    }
}

void ParticleSystem::Simulate(float t, bool restart)
{
    ParticleSystemState& state = *m_State;
    // Asked once here and handed to the step, which then needs no module interface for it.
    const Vector3f gravity = QueryPhysicsGravity();
    if (restart)
    {
        m_InitialModule.ResetSeed(*m_ReadOnlyState);
        m_ShapeModule.ResetSeed(*m_ReadOnlyState);
        // The two flags make Clear end playing and unlist the system. Play then drops stopEmitting
        // and, because of needRestart, resets clock and emission state; its false argument keeps
        // it from prewarming.
        state.needRestart = true;
        state.stopEmitting = true;
        Clear(true);
        Play(false);
        // The start delay is paid out of the requested time. With a delay of 2, t = 5 leaves 3
        // seconds to simulate, while t = 1.5 simulates none and leaves a delay of 0.5.
        if (state.delayT > t)
        {
            state.delayT -= t;
            t = 0.0f;
        }
        else
        {
            t -= state.delayT;
            state.delayT = 0.0f;
        }
        float simulateTime = 0.0f;
        if (ComputePrewarmStartParameters(simulateTime, t))
            SimulateStep(*this, simulateTime, true, SupportsProcedural(), 0, gravity);
        else
        {
            // Nothing is stepped in this case; the system is emptied and its playing ended.
            state.needRestart = true;
            state.stopEmitting = true;
            Clear(true);
        }
    }
    else
    {
        state.playing = true;
        // Advances the present particles by t. The fourth argument is false here, whereas a
        // restart, which begins from an empty system, asks SupportsProcedural.
        SimulateStep(*this, t, true, false, 0, gravity);
    }
    // Leaves the system as Pause does: unlisted, its particles kept, and ready for Play to
    // continue.
    state.playing = false;
    state.needRestart = false;
    RemoveFromManager();
}

void ParticleSystem::KeepUpdating()
{
    // An inactive system is neither marked as playing nor listed.
    if (!IsActive())
        return;
    m_State->playing = true;
    m_State->stopEmitting = true;
    AddToManager();
}

void ParticleSystem::Emit(int count)
{
    if (count < 1)
        return;
    KeepUpdating();
    ParticleSystemState& state = *m_State;
    // The emission uses the transform as it is now. The saved values are put back afterwards, so
    // the state keeps the placement it had before this call.
    const Matrix4x4f localToWorld = state.localToWorld;
    const Matrix4x4f worldToLocal = state.worldToLocal;
    const Vector3f emitterScale = state.emitterScale;
    TakeTransformState();
    // The counts are size_t: the particle count plus a script's int.MaxValue
    // cannot wrap before StartParticles caps the sum at the maximum.
    StartParticles(m_Particles, state.t, 0.0f, 0, static_cast<size_t>(count), 0.0f);
    state.localToWorld = localToWorld;
    state.worldToLocal = worldToLocal;
    state.emitterScale = emitterScale;
}

void ParticleSystem::EmitParticle(ParticleSystemParticle& particle)
{
    ParticleSystemState& state = *m_State;
    state.invalidateProcedural = true;
    particle.lifetime = std::min(particle.lifetime, particle.startLifetime);
    // Raised only, never lowered, so maxSize stays an upper bound for the particles added here.
    state.maxSize = std::max(state.maxSize, particle.size);
    // Negated so that a NaN lifetime is dropped along with zero and negative ones.
    if (!(particle.lifetime > 0.0f))
        return;
    KeepUpdating();
    m_Particles.AddParticle(particle);
    // After KeepUpdating, playing can only be false on an inactive system, so the bounds are
    // brought up to date here.
    if (!state.playing)
        UpdateBoundsOnMainThread();
}

void ParticleSystem::SetParticles(ParticleSystemParticle* records, int count)
{
    ParticleSystemState& state = *m_State;
    state.invalidateProcedural = true;
    // A negative count acts as zero and empties the system.
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    for (size_t i = 0; i < n; ++i)
    {
        // Written into the caller's records, which hold the limited lifetimes afterwards.
        records[i].lifetime = std::min(records[i].lifetime, records[i].startLifetime);
        state.maxSize = std::max(state.maxSize, records[i].size);
    }
    // The optional arrays are switched on before the resize and the copy, so that axis and emit
    // accumulators have a place to go.
    m_Particles.SetUsesAxisOfRotation();
    m_Particles.SetUsesEmitAccumulator(ParticleSystemParticles::kMaxEmitAccumulators);
    m_Particles.array_resize(n);
    for (size_t i = 0; i < n; ++i)
        m_Particles.CopyFromRecord(i, records[i]);

    // Death sub-emitters fire for the killed ones, at once.
    const bool cacheSubEmitters = m_SubModule->GetEnabled() && state.deathSubEmitters.count == 0;
    if (cacheSubEmitters)
        CacheSubEmitters(false);
    size_t alive = n;
    for (size_t i = 0; i < alive;)
    {
        // Only lifetimes below zero are killed; exactly zero stays. After a kill i does not
        // advance, so whatever KillParticle leaves in the slot is tested too.
        if (m_Particles.lifetime[i] < 0.0f)
            KillParticle(m_Particles, i, alive);
        else
            ++i;
    }
    m_Particles.array_resize(alive);
    if (cacheSubEmitters)
        FreeSubEmitterCaches();
    if (!state.playing)
        UpdateBoundsOnMainThread();
}

void ParticleSystem::GetParticles(ParticleSystemParticle* records, int count)
{
    m_Particles.SetUsesAxisOfRotation();
    m_Particles.SetUsesEmitAccumulator(ParticleSystemParticles::kMaxEmitAccumulators);
    // Copies the smaller of count and the live number: 100 asked of 30 particles fills 30 records
    // and leaves the other 70 unchanged.
    const size_t n = std::min(count > 0 ? static_cast<size_t>(count) : 0, m_Particles.array_size());
    for (size_t i = 0; i < n; ++i)
        m_Particles.CopyToRecord(i, records[i]);
}

bool ParticleSystem::IsAlive() const
{
    // False only when all three hold: not playing, a restart pending and no particles left. A
    // stopped system stays alive until then.
    return m_State->playing || !m_State->needRestart || m_Particles.array_size() > 0;
}

int ParticleSystem::GetSafeCollisionEventSize() const
{
    // Reads the buffer that is not current: with currentCollisionBuffer 0, the events come from
    // buffer 1.
    const int readable = 1 - m_Particles.currentCollisionBuffer;
    return static_cast<int>(m_Particles.collisionEvents[readable].size());
}

int ParticleSystem::GetCollisionEvents(int gameObjectInstanceID, ParticleCollisionEvent* out, int maxCount) const
{
    const dynamic_array<ParticleCollisionEvent>& events = m_Particles.collisionEvents[1 - m_Particles.currentCollisionBuffer];
    int copied = 0;
    for (const ParticleCollisionEvent& event : events)
    {
        // Only copied events count towards maxCount; those of other game objects are passed over.
        if (copied >= maxCount)
            break;
        // The body is the collider's rigidbody, or the collider without one.
        const Object* body = DerefInstanceID(event.bodyInstanceID);
        const Component* component = body != nullptr && body->IsDerivedFromClassID(ClassID(Component))
                                         ? static_cast<const Component*>(body)
                                         : nullptr;
        // An id that resolves to no object, or to one that is not a component, matches nothing and
        // its event is skipped.
        if (component != nullptr && component->GetGameObjectInstanceID() == gameObjectInstanceID)
            out[copied++] = event;
    }
    return copied;
}

// ---- Properties ----

void ParticleSystem::SetEnableEmission(bool value)
{
    m_EmissionModule.SetEnabled(value);
    // Recomputing the past with the new setting would not match the particles already emitted.
    // Culling is therefore ruled out until a restarting Play or a load clears the flag; the
    // setters below do this for the same reason.
    m_State->invalidateProcedural = true;
}

void ParticleSystem::SetEmissionRate(float value)
{
    m_EmissionModule.GetRate().SetScalar(value);
    m_State->invalidateProcedural = true;
}

void ParticleSystem::SetStartSpeed(float value)
{
    m_InitialModule.GetSpeedCurve().SetScalar(value);
    m_State->invalidateProcedural = true;
}

void ParticleSystem::SetStartLifetime(float value)
{
    m_InitialModule.GetLifeTimeCurve().SetScalar(value);
    m_State->invalidateProcedural = true;
}

void ParticleSystem::SetGravityModifier(float value)
{
    m_InitialModule.SetGravityModifier(value);
    m_State->invalidateProcedural = true;
}

ColorRGBAf ParticleSystem::GetStartColor() const
{
    const ColorRGBA32 color = m_InitialModule.GetColor().GetMaxColor();
    return ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

void ParticleSystem::SetStartColor(const ColorRGBAf& color)
{
    m_InitialModule.GetColor().SetMaxColor(ColorRGBA32(ColorChannelByte(color.r), ColorChannelByte(color.g),
                                                       ColorChannelByte(color.b), ColorChannelByte(color.a)));
}

// ---- Culling ----

bool ParticleSystem::SupportsProcedural() const
{
    if (const ParticleSystemRenderer* renderer = GetRenderer())
    {
        if (renderer->GetRenderMode() == kParticleRenderStretched)
            return false;
    }
    // The first flag comes from the settings, the second from changes made while running; either
    // can rule out culling.
    return m_State->supportsProcedural && !m_State->invalidateProcedural;
}

void ParticleSystem::RecomputeSupportsProcedural()
{
    const auto allOptimizable = [](const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z) {
        return x.IsOptimizable() && y.IsOptimizable() && z.IsOptimizable();
    };
    const int lifetimeState = m_InitialModule.GetLifeTimeCurve().GetState();
    // In world space the particles would depend on where the emitter has been, which cannot be
    // recomputed from elapsed time. Emission by distance is excluded below for the same reason.
    bool supports = m_ReadOnlyState->moveWithTransform;
    supports = supports && (lifetimeState == kMinMaxScalar || lifetimeState == kMinMaxCurve);
    supports = supports && m_EmissionModule.GetEmissionType() != kEmissionTypeDistance;
    supports = supports && !m_ExternalForcesModule->GetEnabled() && !m_ClampVelocityModule->GetEnabled() &&
               !m_RotationBySpeedModule->GetEnabled() && !m_CollisionModule->GetEnabled() &&
               !m_SubModule->GetEnabled();
    // The curves of a disabled module have no effect, so they are tested only when it is enabled.
    if (m_RotationModule->GetEnabled())
        supports = supports && m_RotationModule->GetCurve().IsOptimizable();
    if (m_VelocityModule->GetEnabled())
        supports = supports && allOptimizable(m_VelocityModule->GetX(), m_VelocityModule->GetY(), m_VelocityModule->GetZ());
    if (m_ForceModule->GetEnabled())
        supports = supports && allOptimizable(m_ForceModule->GetX(), m_ForceModule->GetY(), m_ForceModule->GetZ()) &&
                   !m_ForceModule->GetRandomizePerFrame();
    m_State->supportsProcedural = supports;
}

void ParticleSystem::Cull()
{
    if (!IsGameRunning())
        return;
    m_State->culled = true;
    // Clear also ends playing if the system was stopped, and Uncull then has nothing to catch up.
    Clear(false);
    m_State->cullTime = CurrentTime();
    RemoveFromManager();
}

void ParticleSystem::RendererBecameInvisible()
{
    const ParticleSystemRenderer* renderer = GetRenderer();
    // An already culled system must not be culled again: a new cullTime would lose the time unseen
    // so far.
    if (renderer == nullptr || !renderer->IsInScene() || m_State->culled || !SupportsProcedural())
        return;
    Cull();
}

void ParticleSystem::Uncull()
{
    ParticleSystemState& state = *m_State;
    if (!state.culled)
        return;
    // Cleared before Simulate, whose inner Play would otherwise find the system culled and cull it
    // again.
    state.culled = false;
    if (state.stopEmitting || !state.playing || !IsGameRunning() || !SupportsProcedural())
        return;
    // The difference is taken in double, before narrowing, which keeps it exact enough late in a
    // long run. Culled for 10 seconds at t = 1.5 of the third 5-second loop (numLoops 2), it is 10
    // + 10 + 1.5 = 21.5 seconds.
    const float elapsed = static_cast<float>(CurrentTime() - state.cullTime) +
                          static_cast<float>(state.numLoops) * m_ReadOnlyState->lengthInSec + state.t;
    Simulate(elapsed, true);
    // Simulate leaves the system paused and without a pending restart, so this Play keeps the
    // simulated particles and lists the system again.
    Play(true);
}

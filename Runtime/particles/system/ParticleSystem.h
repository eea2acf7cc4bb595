#pragma once
// The module-based particle emitter (class 198). One component owns the
// particles of one emitter as a structure of arrays, the serialized main
// settings, the runtime state that decides whether it plays, and sixteen
// modules. It is stepped once a frame by the update pipeline, which runs each
// system's simulation as one job; every main-thread access between the start
// of the jobs and their end first waits for them with SyncJobs.
//
// The component's operations are in ParticleSystem.cpp; the update pipeline
// in ParticleSystemUpdate.cpp, its births and deaths in
// ParticleSystemEmission.cpp, the closed-form simulation and the prewarm in
// ParticleSystemProcedural.cpp, the bounds in ParticleSystemBounds.cpp, the
// sub-emitters in ParticleSystemSubEmitters.cpp and the frame's list of
// systems in ParticleSystemManager.cpp.

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/particles/modules/ClampVelocityModule.h"
#include "Runtime/particles/modules/CollisionModule.h"
#include "Runtime/particles/modules/ColorBySpeedModule.h"
#include "Runtime/particles/modules/ColorModule.h"
#include "Runtime/particles/modules/EmissionModule.h"
#include "Runtime/particles/modules/ExternalForcesModule.h"
#include "Runtime/particles/modules/ForceModule.h"
#include "Runtime/particles/modules/InitialModule.h"
#include "Runtime/particles/modules/RotationBySpeedModule.h"
#include "Runtime/particles/modules/RotationModule.h"
#include "Runtime/particles/modules/ShapeModule.h"
#include "Runtime/particles/modules/SizeBySpeedModule.h"
#include "Runtime/particles/modules/SizeModule.h"
#include "Runtime/particles/modules/SubModule.h"
#include "Runtime/particles/modules/UVModule.h"
#include "Runtime/particles/modules/VelocityModule.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/particles/system/ParticleSystemState.h"

#include <memory>

class ParticleSystemRenderer;
struct MessageData;

/// One "OnParticleCollision" pair of the frame, by instance IDs.
struct ParticleCollisionMessage
{
    int systemInstanceID;
    int colliderInstanceID;
};

class ParticleSystem : public Component
{
    REGISTER_DERIVED_CLASS(ParticleSystem, Component)
    DECLARE_OBJECT_SERIALIZE()

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The read clamps of the settings and of every module.
    void CheckConsistency() override;
    /// Gives the game object a renderer when it has none.
    void ResetToDefaults() override;
    void Deactivate(int operation) override;

    static void InitializeClass();
    static void CleanupClass();
    void OnDidModifyMeshDelete(MessageData& data);
    void OnDidModifyMesh(MessageData& data);

    // ---- Script operations (main thread, after SyncJobs) ----

    void Play(bool autoPrewarm = true);
    void Stop();
    void Pause();
    void Clear(bool updateRenderer = true);
    /// Advances by t seconds at once and leaves the system paused.
    void Simulate(float t, bool restart);
    /// count new particles from the emitter; the system keeps updating without emission.
    void Emit(int count);
    /// Appends a script's particle; its lifetime is lowered to its start lifetime in the record.
    void EmitParticle(ParticleSystemParticle& particle);
    /// Replaces the particles by the records (lifetimes lowered in place,
    /// negative ones killed).
    void SetParticles(ParticleSystemParticle* records, int count);
    /// Writes the first count particles into the records.
    void GetParticles(ParticleSystemParticle* records, int count);
    int GetParticleCount() const { return static_cast<int>(m_Particles.array_size()); }
    bool IsAlive() const;
    bool IsPlaying() const { return m_State->playing; }
    bool IsStopped() const { return !m_State->playing && m_State->needRestart; }
    bool IsPaused() const { return !m_State->playing && !m_State->needRestart; }
    /// Events in the buffer the jobs are not writing.
    int GetSafeCollisionEventSize() const;
    /// Copies up to maxCount readable events whose collider belongs to the game object.
    int GetCollisionEvents(int gameObjectInstanceID, ParticleCollisionEvent* out, int maxCount) const;

    // ---- Properties as scripts see them ----

    float GetStartDelay() const { return m_ReadOnlyState->startDelay; }
    void SetStartDelay(float value) { m_ReadOnlyState->startDelay = value; }
    bool GetLoop() const { return m_ReadOnlyState->looping; }
    void SetLoop(bool value) { m_ReadOnlyState->looping = value; }
    bool GetPlayOnAwake() const { return m_ReadOnlyState->playOnAwake; }
    void SetPlayOnAwake(bool value) { m_ReadOnlyState->playOnAwake = value; }
    /// 0 local, 1 world.
    int GetSimulationSpace() const { return m_ReadOnlyState->moveWithTransform ? 0 : 1; }
    void SetSimulationSpace(int space) { m_ReadOnlyState->moveWithTransform = space == 0; }
    float GetTime() const { return m_State->t; }
    void SetTime(float value) { m_State->t = value; }
    float GetLengthInSec() const { return m_ReadOnlyState->lengthInSec; }
    float GetPlaybackSpeed() const { return m_ReadOnlyState->speed; }
    void SetPlaybackSpeed(float value) { m_ReadOnlyState->speed = value; }
    UInt32 GetRandomSeed() const { return m_ReadOnlyState->randomSeed; }
    void SetRandomSeed(UInt32 value) { m_ReadOnlyState->randomSeed = value; }
    bool GetEnableEmission() const { return m_EmissionModule.GetEnabled(); }
    void SetEnableEmission(bool value);
    float GetEmissionRate() const { return m_EmissionModule.GetRate().GetScalar(); }
    void SetEmissionRate(float value);
    float GetStartSpeed() const { return m_InitialModule.GetSpeedCurve().GetScalar(); }
    void SetStartSpeed(float value);
    float GetStartSize() const { return m_InitialModule.GetSizeCurve().GetScalar(); }
    void SetStartSize(float value) { m_InitialModule.GetSizeCurve().SetScalar(value); }
    float GetStartRotation() const { return m_InitialModule.GetRotationCurve().GetScalar(); }
    void SetStartRotation(float value) { m_InitialModule.GetRotationCurve().SetScalar(value); }
    float GetStartLifetime() const { return m_InitialModule.GetLifeTimeCurve().GetScalar(); }
    void SetStartLifetime(float value);
    ColorRGBAf GetStartColor() const;
    void SetStartColor(const ColorRGBAf& color);
    float GetGravityModifier() const { return m_InitialModule.GetGravityModifier(); }
    void SetGravityModifier(float value);
    /// Stored as given; the emission reads a negative maximum as 0.
    int GetMaxParticles() const { return m_InitialModule.GetMaxNumParticles(); }
    void SetMaxParticles(int value) { m_InitialModule.SetMaxNumParticles(value); }

    // ---- Culling, driven by the renderer's visibility ----

    /// Empties an invisible system that allows the closed-form simulation.
    void Cull();
    /// Re-simulates a culled system in closed form up to now.
    void Uncull();
    /// The renderer's became-invisible slot.
    void RendererBecameInvisible();
    /// The closed-form simulation is allowed: no stretched-billboard renderer,
    /// settings that allow it, and nothing since the last read that forbids it.
    bool SupportsProcedural() const;

    // ---- The update pipeline (main thread unless said otherwise) ----

    /// The frame's particle step: prepares every listed system and starts its job.
    static void BeginUpdateAll();
    /// The same with the physics gravity of the frame given.
    static void BeginUpdateAll(const Vector3f& physicsGravity);
    /// After the scripts' late update: waits for the jobs, sends collision
    /// messages, drops finished systems.
    static void EndUpdateAll();
    /// Waits for the frame's jobs and finishes them; a no-op when none are in flight.
    static void SyncJobs();
    /// A whole step on the calling thread (Simulate, the prewarm).
    static void SimulateStep(ParticleSystem& system, float dt, bool fixedTimeStep, bool useProcedural,
                             int rayBudget, const Vector3f& physicsGravity);
    /// dt when at most 0.03, else dt split evenly into steps of at most 0.03;
    /// the fixed step with fixedTimeStep. A step that would take more than
    /// 2,000 sub-steps grows instead (once reported per system), and says so
    /// in grown when given.
    float GetTimeStep(float dt, bool fixedTimeStep, bool* grown = nullptr) const;

    static void Update0(ParticleSystem& system, float dt, bool fixedTimeStep, const Vector3f& physicsGravity);
    /// The optional particle arrays the modules and the renderer read, on both sets.
    void TakeParticleNeeds();
    /// Room for the system's whole limit (up to a bound) in the particles' arrays.
    void ReserveParticleRoom();
    /// The job's part: reads only what Update0 left in the state.
    static void Update1(ParticleSystem& system, ParticleSystemParticles& particles, float dt, bool fixedTimeStep,
                        bool useProcedural, int rayBudget);
    static void Update2(ParticleSystem& system, bool fixedTimeStep);

    /// Drawing values of particles [from, to): colours and sizes copied from
    /// the particles, then the colour, size and sheet modules. sheetIndices may be null.
    void UpdateModulesNonIncremental(const ParticleSystemParticles& particles, ColorRGBA32* colors, float* sizes,
                                     float* sheetIndices, size_t from, size_t to) const;
    /// The sheet grid, (1, 1) without an enabled sheet module.
    void GetNumTiles(int& tilesX, int& tilesY) const;

    // ---- Access for the renderer, the pipeline and tests ----

    ParticleSystemParticles& GetParticles() { return m_Particles; }
    const ParticleSystemParticles& GetParticles() const { return m_Particles; }
    ParticleSystemParticles& GetStagingParticles() { return m_ParticlesStaging; }
    ParticleSystemReadOnlyState& GetReadOnlyState() { return *m_ReadOnlyState; }
    const ParticleSystemReadOnlyState& GetReadOnlyState() const { return *m_ReadOnlyState; }
    ParticleSystemState& GetState() { return *m_State; }
    const ParticleSystemState& GetState() const { return *m_State; }
    InitialModule& GetInitialModule() { return m_InitialModule; }
    const InitialModule& GetInitialModule() const { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }
    const SubModule& GetSubModule() const { return *m_SubModule; }
    const ShapeModule& GetShapeModule() const { return m_ShapeModule; }
    const UVModule& GetUVModule() const { return *m_UVModule; }
    int GetManagerIndex() const { return m_ManagerIndex; }
    /// The renderer of the same game object, or null.
    ParticleSystemRenderer* GetRenderer() const;
    /// Recomputes checkSupportsProcedural from the settings.
    void RecomputeSupportsProcedural();
    /// Recomputes the bounds and, with a renderer, hands them on.
    void UpdateBoundsAndRenderer();

    /// Runs the sub-emitter emission of particle index (death, collision).
    void EmitSubEmitter(ParticleSystemEmissionState& emissionState, const SubEmitterData& data, int type,
                        int subIndex, const ParticleSystemParticles& particles, size_t index, float fromT, float dt,
                        float length);
    /// Kills particle index: death sub-emitters, then the last particle moves into its slot.
    void KillParticle(ParticleSystemParticles& particles, size_t index, size_t& count);
    /// Leaves out of a grown step's emission (amount, of which numContinuous
    /// continuous) the particles sure to be dead when the update ends: in a
    /// step longer than any particle lives, all of them before the update's
    /// last step, and in the last the oldest continuous ones.
    void DropParticlesDeadByUpdateEnd(const ParticleSystemEmissionState& emissionState, size_t& numContinuous,
                                      size_t& amount, float step, bool lastStep) const;
    /// Appends amount new particles of the emission step and starts them.
    void StartParticles(ParticleSystemParticles& particles, float t, float dt, size_t numContinuous, size_t amount,
                        float frameOffset);
    /// The modules' start of new particles [fromIndex, count) at loop time t.
    void StartModules(ParticleSystemEmissionState& emissionState, const Vector3f& emitterVelocity,
                      const Matrix4x4f& matrix, ParticleSystemParticles& particles, size_t fromIndex, float dt,
                      float t, size_t numContinuous, float frameOffset);
    /// One simulation step of the modules over the particles from fromIndex on.
    void UpdateModulesIncremental(ParticleSystemParticles& particles, size_t fromIndex, float dt);
    void AddStagingBuffer();
    void UpdateBounds(const ParticleSystemParticles& particles);
    /// The emission count over [fromT, toT), 0 with the emission module off.
    size_t EmitFromModules(ParticleSystemEmissionState& emissionState, size_t& numContinuous,
                           const Vector3f& emitterVelocity, float fromT, float toT, float dt) const;
    /// The start of a simulation of length t that ends at t: false when nothing
    /// would be alive or the numbers lose their precision (reported).
    bool ComputePrewarmStartParameters(float& simulateTime, float t);
    void AddToManager();
    void RemoveFromManager();

private:
    friend struct ParticleSystemUpdateAccess;

    /// Keeps updating without emission: playing and not emitting, listed.
    void KeepUpdating();
    /// The transform's world matrix without scale, its inverse and its lossy scale into the state.
    void TakeTransformState();
    void UpdateProcedural();
    void UpdateIncremental(ParticleSystemParticles& particles, float step, bool useProcedural, bool grownStep);
    void PlaybackSubEmitterCommands();
    void ExecuteSubEmitterCommand(ParticleSystem& target, ParticleSystemParticles& into, const SubEmitterEmitCommand& command);
    /// Warns once per system that the sub-step cap made the step grow; main thread.
    void ReportSubStepCap();
    static uint32_t UpdateJob(void* userData);
    bool CollidesWithWorldThisFrame() const;
    static void DistributeRayBudget();
    /// Swaps the event buffers and adds a message for each collider of the readable one.
    void CollectCollisionMessages(dynamic_array<ParticleCollisionMessage>& messages);
    /// "OnParticleCollision" to the system's game object and to the collider's.
    static void SendCollisionMessage(const ParticleCollisionMessage& message);
    void UpdatePreSimulationModules(ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex, float dt);
    void RecordProceduralBatch(size_t amount, size_t numContinuous, float step);
    void UpdateRendererBounds();
    void ApplyReadClamps();
    /// The snapshot of Update0 taken now, then the bounds: for main-thread callers.
    void UpdateBoundsOnMainThread();
    /// The state's sub-emitter copies for an update; with sizeCommands (a
    /// playing system) also the command buffer for dt.
    void CacheSubEmitters(bool sizeCommands, float dt = 0.0f);
    void FreeSubEmitterCaches();
    /// The renderer's mode and scales and SupportsProcedural into the state.
    void TakeJobSnapshot(const Vector3f& physicsGravity);

    ParticleSystemParticles m_Particles;
    ParticleSystemParticles m_ParticlesStaging;
    std::unique_ptr<ParticleSystemReadOnlyState> m_ReadOnlyState;
    std::unique_ptr<ParticleSystemState> m_State;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    std::unique_ptr<SizeModule> m_SizeModule;
    std::unique_ptr<RotationModule> m_RotationModule;
    std::unique_ptr<ColorModule> m_ColorModule;
    std::unique_ptr<UVModule> m_UVModule;
    std::unique_ptr<VelocityModule> m_VelocityModule;
    std::unique_ptr<ForceModule> m_ForceModule;
    std::unique_ptr<ExternalForcesModule> m_ExternalForcesModule;
    std::unique_ptr<ClampVelocityModule> m_ClampVelocityModule;
    std::unique_ptr<SizeBySpeedModule> m_SizeBySpeedModule;
    std::unique_ptr<RotationBySpeedModule> m_RotationBySpeedModule;
    std::unique_ptr<ColorBySpeedModule> m_ColorBySpeedModule;
    std::unique_ptr<CollisionModule> m_CollisionModule;
    std::unique_ptr<SubModule> m_SubModule;

    float m_JobDeltaTime;
    int m_LastCollisionQuality;
    int m_CollisionInterval;
    int m_CollisionCountdown;
    int m_RayBudget;
    int m_ManagerIndex;
    /// The step the sub-step cap last grew to (0: never); reported once.
    mutable float m_CappedStep;
    bool m_ReportedSubStepCap;
};

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_ReadOnlyState->Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_InitialModule, "InitialModule");
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    transfer.Transfer(*m_SizeModule, "SizeModule");
    transfer.Transfer(*m_RotationModule, "RotationModule");
    transfer.Transfer(*m_ColorModule, "ColorModule");
    transfer.Transfer(*m_UVModule, "UVModule");
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    transfer.Transfer(*m_SizeBySpeedModule, "SizeBySpeedModule");
    transfer.Transfer(*m_RotationBySpeedModule, "RotationBySpeedModule");
    transfer.Transfer(*m_ColorBySpeedModule, "ColorBySpeedModule");
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    transfer.Transfer(*m_SubModule, "SubModule");
    if constexpr (TransferFunction::IsReading())
    {
        ApplyReadClamps();
        RecomputeSupportsProcedural();
        m_State->invalidateProcedural = true;
    }
}

void RegisterClass_ParticleSystem();

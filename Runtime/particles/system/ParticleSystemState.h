#pragma once
// The records of one system besides its particles: the serialized main
// settings, the runtime state the pipeline steps, and the per-update
// sub-emitter and procedural records.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/particles/modules/EmissionData.h"

class ParticleSystem;
struct WindZoneSnapshot;
class Plane;

/// The continuous-emission carry of one emitter.
struct ParticleSystemEmissionState
{
    /// The fraction of a step between two continuous particles.
    float particleSpacing = 0.0f;
    /// The fraction of a particle carried over to the next step.
    float toEmitAccumulator = 0.0f;

    void Clear() { particleSpacing = toEmitAccumulator = 0.0f; }
};

/// The serialized main settings; they stand flat in the component's data.
struct ParticleSystemReadOnlyState
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    UInt32 randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    /// The clamps every read ends with.
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
    }
};

/// A copy of a sub-emitter system's emission settings, made for one update.
struct SubEmitterData
{
    EmissionData emission;
    ParticleSystemEmissionState emissionState;
    float startLifetime;
    float startDelay;
    /// Its loop length; the greatest finite float when it loops.
    float lengthInSec;
    ParticleSystem* emitter;
};

enum SubEmitterKind
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
};

/// A sub-emitter emission recorded while a job runs, executed afterwards.
struct SubEmitterEmitCommand
{
    float particleSpacing;
    float toEmitAccumulator;
    Vector3f position;
    Vector3f velocity;
    int type;
    int subEmitterIndex;
    int particleCount;
    int continuousCount;
    float deltaTime;
    float t;
    /// Seconds since the command was recorded.
    float timeAlive;
};

/// One emission step of a closed-form simulation.
struct ProceduralEmissionBatch
{
    float t;
    float age;
    float accumulator;
    float spacing;
    int count;
    int continuousCount;
};

/// The sub-emitters of one kind for the current update.
struct SubEmitterList
{
    SubEmitterData* data = nullptr;
    int count = 0;
};

struct ParticleSystemState
{
    float accumulatedDt = 0.0f;
    float delayT = 0.0f;
    bool playing = false;
    bool needRestart = true;
    bool stopEmitting = false;
    int rayBudget = 0;
    int nextRaycastIndex = 0;
    bool isSubEmitter = false;
    bool useSubEmitterCommandBuffer = false;
    bool supportsProcedural = true;
    bool invalidateProcedural = false;
    bool culled = false;
    double cullTime = 0.0;
    int numLoops = 0;
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    Matrix4x4f worldToLocal = Matrix4x4f::identity;
    Vector3f emitterVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f minBounds = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f maxBounds = Vector3f(0.0f, 0.0f, 0.0f);
    float maxSize = 0.0f;
    float t = 0.0f;

    SubEmitterList birthSubEmitters;
    SubEmitterList collisionSubEmitters;
    SubEmitterList deathSubEmitters;
    SubEmitterEmitCommand* subEmitterCommands = nullptr;
    int numSubEmitterCommands = 0;
    int maxSubEmitterCommands = 0;

    dynamic_array<ProceduralEmissionBatch> proceduralBatches;

    WindZoneSnapshot* windZones = nullptr;
    int numWindZones = 0;
    Plane* collisionPlanes = nullptr;
    int numCollisionPlanes = 0;

    ParticleSystemEmissionState emissionState;

    // Taken on the main thread in Update0 for the job: a job never asks
    // another object or a module interface.
    /// The gravity acceleration in simulation space, modifier applied.
    Vector3f gravity = Vector3f(0.0f, 0.0f, 0.0f);
    /// SupportsProcedural at Update0.
    bool procedural = true;
    /// The renderer's render mode, velocity and length scales (-1: no renderer).
    int rendererMode = -1;
    float rendererVelocityScale = 0.0f;
    float rendererLengthScale = 0.0f;

    /// The sub-emitters of a kind (SubEmitterKind).
    const SubEmitterList& SubEmitters(int kind) const
    {
        return kind == kSubEmitterBirth ? birthSubEmitters
                                        : (kind == kSubEmitterCollision ? collisionSubEmitters : deathSubEmitters);
    }
    SubEmitterList& SubEmitters(int kind)
    {
        return kind == kSubEmitterBirth ? birthSubEmitters
                                        : (kind == kSubEmitterCollision ? collisionSubEmitters : deathSubEmitters);
    }
};

#pragma once
// What the particle tests and benchmarks share: a time manager in its slot
// stepping frames of a chosen delta through the pipeline, game objects
// holding a particle system that start stopped and empty, and a job
// scheduler of a chosen size.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/player/managers/TimeManager.h"

namespace particletest
{
class ParticleWorld
{
public:
    explicit ParticleWorld(float delta = 1.0f / 30.0f);
    ~ParticleWorld();
    ParticleWorld(const ParticleWorld&) = delete;
    ParticleWorld& operator=(const ParticleWorld&) = delete;

    /// The frame delta every later step takes.
    void SetDelta(float delta);
    /// Frames of the particle step (begin, end), the clock advancing by the delta.
    void Step(int frames = 1, const Vector3f& gravity = Vector3f(0.0f, 0.0f, 0.0f));
    TimeManager& Time() { return *m_Time; }

private:
    TimeManager* m_Time;
};

/// An active game object with a particle system and the renderer it adds,
/// stopped, empty and not listed; the settings are the defaults but for an
/// emission rate of 100 a second.
struct SystemObject
{
    explicit SystemObject(const char* name = "particles");
    ~SystemObject();
    SystemObject(const SystemObject&) = delete;
    SystemObject& operator=(const SystemObject&) = delete;

    GameObject* gameObject = nullptr;
    ParticleSystem* system = nullptr;
    ParticleSystemRenderer* renderer = nullptr;
};

/// The process's job scheduler with the given workers while it lives (the
/// jobs of a step in flight are finished first when it goes).
struct SchedulerScope
{
    explicit SchedulerScope(int workers);
    ~SchedulerScope();
    SchedulerScope(const SchedulerScope&) = delete;
    SchedulerScope& operator=(const SchedulerScope&) = delete;
};

/// A script record: at the position, moving at velocity, with the lifetimes and size.
ParticleSystemParticle MakeParticle(const Vector3f& position, float lifetime, float startLifetime, float size = 1.0f,
                                    const Vector3f& velocity = Vector3f(0.0f, 0.0f, 0.0f));
} // namespace particletest

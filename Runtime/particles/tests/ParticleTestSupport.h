#pragma once
// What the particle tests and benchmarks share: a time manager in its slot
// stepping frames of a chosen delta through the pipeline, game objects
// holding a particle system that start stopped and empty, and a job
// scheduler of a chosen size.

#include "Runtime/core/math/Plane.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <string>
#include <vector>

class QualitySettings;

/// A free class ID, absent from the engine's table.
constexpr int ClassID_ParticleMessageRecorder = 203;

/// Records "OnParticleCollision <the other game object's name>".
class ParticleMessageRecorder : public Component
{
    REGISTER_DERIVED_CLASS(ParticleMessageRecorder, Component)

    ParticleMessageRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();
    void Record(MessageData& data);

    std::vector<std::string> m_Lines;
    /// Run after each recorded message.
    void (*m_After)(ParticleMessageRecorder& self) = nullptr;
    void* m_AfterData = nullptr;
};
void RegisterClass_ParticleMessageRecorder();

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

/// The raycast module's stand-in: a segment hits the nearest of a set of
/// planes it crosses from the front (start in front, end on or behind).
/// Every batch is recorded; jobs may call it at once.
class PlaneRaycaster : public IRaycast
{
public:
    struct Surface
    {
        Plane plane;
        int colliderInstanceID;
        int bodyInstanceID;
    };
    struct Batch
    {
        std::vector<SegmentRecord> segments;
        bool staticsOnly;
        int layerMask;
    };

    PlaneRaycaster() { SetIRaycast(this); }
    ~PlaneRaycaster() override { SetIRaycast(nullptr); }

    bool IsAvailable() const override { return true; }
    bool Raycast(const Ray& ray, float distance, int layerMask, RaycastServiceHit& hit) override;
    int RaycastSegments(const dynamic_array<SegmentRecord>& segments, RaycastSegmentHit* hits, int layerMask,
                        bool staticsOnly) override;

    std::vector<Surface> m_Surfaces;
    /// Answers every segment with this surface's plane, crossing or not (when set).
    bool m_AnswerEverySegment = false;
    std::vector<Batch> m_Batches;
    /// Off, batches are only counted (for long runs).
    bool m_RecordBatches = true;
    long long m_SegmentsCast = 0;
    int m_SingleRays = 0;

private:
    Mutex m_Lock;
};

/// A quality settings manager in its slot while it lives, with the default
/// levels and the current level's particle raycast budget.
class QualityScope
{
public:
    explicit QualityScope(int particleRaycastBudget);
    ~QualityScope();
    QualityScope(const QualityScope&) = delete;
    QualityScope& operator=(const QualityScope&) = delete;

private:
    QualitySettings* m_Settings;
};

/// A script record: at the position, moving at velocity, with the lifetimes and size.
ParticleSystemParticle MakeParticle(const Vector3f& position, float lifetime, float startLifetime, float size = 1.0f,
                                    const Vector3f& velocity = Vector3f(0.0f, 0.0f, 0.0f));
} // namespace particletest

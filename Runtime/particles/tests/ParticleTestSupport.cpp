/*
 * Builds the fixtures that particle tests run on: a clock, a particle object and a job scheduler,
 * each set up in a constructor and undone in its destructor. All three destructors call
 * ParticleSystem::SyncJobs first, so no particle job is in flight while the objects or the
 * scheduler go away. Time moves when Step is called, which advances the clock and then runs one
 * begin and end pair per frame.
 */
#include "Runtime/particles/tests/ParticleTestSupport.h"

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"

namespace particletest
{
ParticleWorld::ParticleWorld(float delta)
    : m_Time(static_cast<TimeManager*>(CreateGameManagerFromCode(ClassID(TimeManager))))
{
    SetManagerInSlot(kTimeManagerSlot, m_Time);
    SetDelta(delta);
}

ParticleWorld::~ParticleWorld()
{
    ParticleSystem::SyncJobs();
    DestroyObjectAndFree(m_Time);
}

void ParticleWorld::SetDelta(float delta)
{
    m_Time->m_ActiveClock.m_Delta = delta;
}

void ParticleWorld::Step(int frames, const Vector3f& gravity)
{
    for (int i = 0; i < frames; ++i)
    {
        // The clock moves before the update: from time 0 with a delta of 0.02, the first frame
        // runs at 0.02.
        m_Time->m_ActiveClock.m_Time += m_Time->m_ActiveClock.m_Delta;
        ParticleSystem::BeginUpdateAll(gravity);
        ParticleSystem::EndUpdateAll();
    }
}

SystemObject::SystemObject(const char* name)
{
    gameObject = CreateGameObjectWithTransform(name);
    system = static_cast<ParticleSystem*>(AddComponent(*gameObject, ClassID(ParticleSystem), nullptr, nullptr));
    // AddComponent was asked for the system alone; the renderer comes along with it and is looked
    // up here.
    renderer = gameObject->QueryComponentExact<ParticleSystemRenderer>();
    // A new system plays on awake; the tests start from a stopped one, and
    // emit enough to see in a few frames (the default is one a second).
    system->SetEmissionRate(100.0f);
    system->Stop();
    system->Clear(true);
}

SystemObject::~SystemObject()
{
    ParticleSystem::SyncJobs();
    renderertest::DestroyGameObjectWithComponents(gameObject);
}

SchedulerScope::SchedulerScope(int workers)
{
    // The count is set first, so the scheduler is created with it in place.
    SetJobSchedulerWorkerCount(workers);
    CreateJobScheduler();
}

SchedulerScope::~SchedulerScope()
{
    ParticleSystem::SyncJobs();
    DestroyJobScheduler();
    SetJobSchedulerWorkerCount(-1);
}

ParticleSystemParticle MakeParticle(const Vector3f& position, float lifetime, float startLifetime, float size,
                                    const Vector3f& velocity)
{
    ParticleSystemParticle particle{};
    particle.position = position;
    particle.velocity = velocity;
    particle.axisOfRotation = Vector3f(0.0f, 0.0f, 1.0f);
    particle.size = size;
    particle.color = ColorRGBA32(255, 255, 255, 255);
    // A fixed seed keeps records the same from run to run.
    particle.randomSeed = 5;
    particle.lifetime = lifetime;
    particle.startLifetime = startLifetime;
    return particle;
}
} // namespace particletest

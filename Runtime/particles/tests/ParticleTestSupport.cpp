#include "Runtime/particles/tests/ParticleTestSupport.h"

#include "Runtime/core/geometry/Ray.h"
#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"

#include <cfloat>

IMPLEMENT_CLASS_WITH_CALLBACKS(ParticleMessageRecorder, &ParticleMessageRecorder::InitializeClass, nullptr, nullptr)

namespace
{
void RecordCollision(Object& receiver, int, MessageData& data)
{
    static_cast<ParticleMessageRecorder&>(receiver).Record(data);
}
} // namespace

void ParticleMessageRecorder::InitializeClass()
{
    RegisterMessageHandler(ClassID_ParticleMessageRecorder, kOnParticleCollision, &RecordCollision, 0);
}

void ParticleMessageRecorder::Record(MessageData& data)
{
    const GameObject* other = data.GetPointer<GameObject>();
    m_Lines.push_back(std::string("OnParticleCollision ") + (other != nullptr ? other->GetName() : "?"));
    if (m_After != nullptr)
        m_After(*this);
}

namespace particletest
{
bool PlaneRaycaster::Raycast(const Ray& ray, float distance, int, RaycastServiceHit& hit)
{
    Mutex::AutoLock lock(m_Lock);
    ++m_SingleRays;
    float nearest = distance;
    bool found = false;
    for (const Surface& surface : m_Surfaces)
    {
        const float towards = Dot(surface.plane.normal, ray.direction);
        const float from = surface.plane.GetDistanceToPoint(ray.origin);
        if (!(towards < 0.0f) || from < 0.0f)
            continue;
        const float t = -from / towards;
        if (t <= nearest)
        {
            nearest = t;
            found = true;
            hit.point = ray.GetPoint(t);
            hit.normal = surface.plane.normal;
            hit.colliderInstanceID = surface.colliderInstanceID;
            hit.bodyInstanceID = surface.bodyInstanceID;
        }
    }
    return found;
}

int PlaneRaycaster::RaycastSegments(const dynamic_array<SegmentRecord>& segments, RaycastSegmentHit* hits,
                                    int layerMask, bool staticsOnly)
{
    Mutex::AutoLock lock(m_Lock);
    m_SegmentsCast += static_cast<long long>(segments.size());
    if (m_RecordBatches)
        m_Batches.push_back(Batch{std::vector<SegmentRecord>(segments.begin(), segments.end()), staticsOnly, layerMask});
    int count = 0;
    for (size_t s = 0; s < segments.size(); ++s)
    {
        const SegmentRecord& segment = segments[s];
        const Surface* best = nullptr;
        float nearest = FLT_MAX;
        Vector3f point;
        for (const Surface& surface : m_Surfaces)
        {
            const float a = surface.plane.GetDistanceToPoint(segment.start);
            const float b = surface.plane.GetDistanceToPoint(segment.end);
            float t;
            if (m_AnswerEverySegment)
                t = 0.0f;
            else if (a >= 0.0f && b <= 0.0f && a != b)
                t = a / (a - b);
            else
                continue;
            if (t < nearest)
            {
                nearest = t;
                best = &surface;
                point = segment.start + (segment.end - segment.start) * t;
            }
        }
        if (best == nullptr)
            continue;
        // The module's answer names the segment by its place in the batch.
        hits[count++] = RaycastSegmentHit{static_cast<SInt32>(s), point, best->plane.normal, best->colliderInstanceID,
                                          best->bodyInstanceID};
    }
    return count;
}

QualityScope::QualityScope(int particleRaycastBudget)
    : m_Settings(static_cast<QualitySettings*>(CreateGameManagerFromCode(ClassID(QualitySettings))))
{
    m_Settings->m_QualitySettings = QualitySettings::MakeDefaultLevels();
    m_Settings->m_CurrentQuality = QualitySettings::kDefaultCurrentQuality;
    m_Settings->m_QualitySettings[QualitySettings::kDefaultCurrentQuality].particleRaycastBudget = particleRaycastBudget;
    SetManagerInSlot(kQualitySettingsSlot, m_Settings);
}

QualityScope::~QualityScope()
{
    SetManagerInSlot(kQualitySettingsSlot, nullptr);
    DestroyObjectAndFree(m_Settings);
}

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
        m_Time->m_ActiveClock.m_Time += m_Time->m_ActiveClock.m_Delta;
        ParticleSystem::BeginUpdateAll(gravity);
        ParticleSystem::EndUpdateAll();
    }
}

SystemObject::SystemObject(const char* name)
{
    gameObject = CreateGameObjectWithTransform(name);
    system = static_cast<ParticleSystem*>(AddComponent(*gameObject, ClassID(ParticleSystem), nullptr, nullptr));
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
    particle.randomSeed = 5;
    particle.lifetime = lifetime;
    particle.startLifetime = startLifetime;
    return particle;
}
} // namespace particletest

// The frame's particle step. BeginUpdateAll prepares every listed system on
// the main thread and starts one job per system; the systems that cast rays
// run in their own group, finished at once, so physics queries never overlap
// the rest of the frame. Everything that touches particle data afterwards
// waits in SyncJobs, and EndUpdateAll ends the frame's step after the
// scripts' late update.

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/particles/system/ParticleGravity.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/particles/system/ParticleSystemManager.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/player/managers/TimeManager.h"

#include <algorithm>

namespace
{
constexpr float kManagerMinFrameDelta = 0.0001f;
constexpr int kWorldCollision = 1;
constexpr int kCachedCollisionQuality = 2;
/// With the coarsest cached collision a system casts rays on every fifth frame.
constexpr int kCachedCollisionInterval = 4;

float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

int ParticleRaycastBudget()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrentLevel().particleRaycastBudget : 0;
}

GameObject* GameObjectOfCollider(int instanceID)
{
    Object* object = DerefInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Component)))
        return nullptr;
    return static_cast<Component*>(object)->GetGameObjectPtr();
}
} // namespace

uint32_t ParticleSystem::UpdateJob(void* userData)
{
    ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
    Update1(system, system.m_Particles, system.m_JobDeltaTime, false, false, system.m_RayBudget);
    return 0;
}

bool ParticleSystem::CollidesWithWorldThisFrame() const
{
    return IsActive() && m_CollisionModule->GetEnabled() && m_CollisionModule->GetType() == kWorldCollision &&
           m_CollisionCountdown == 0;
}

void ParticleSystem::DistributeRayBudget()
{
    dynamic_array<ParticleSystem*>& systems = GetParticleSystemManager().systems;
    int sharing = 0;
    for (ParticleSystem* system : systems)
    {
        const int quality = system->m_CollisionModule->GetQuality();
        if (quality != system->m_LastCollisionQuality)
        {
            system->m_CollisionInterval = system->m_CollisionCountdown =
                quality == kCachedCollisionQuality ? kCachedCollisionInterval : 0;
            system->m_LastCollisionQuality = quality;
        }
        system->m_RayBudget = 0;
        if (!system->CollidesWithWorldThisFrame())
            continue;
        if (quality == 0)
            system->m_RayBudget = system->GetParticleCount();
        else
            ++sharing;
    }
    if (sharing > 0)
    {
        // An even share first; what is left goes to the systems earliest in the list.
        int total = ParticleRaycastBudget();
        const int share = std::max(0, total / sharing);
        for (int pass = 0; pass < 2; ++pass)
        {
            for (ParticleSystem* system : systems)
            {
                if (system->m_CollisionModule->GetQuality() == 0 || !system->CollidesWithWorldThisFrame())
                    continue;
                const int wanted = system->GetParticleCount() - system->m_RayBudget;
                const int granted = std::max(0, std::min(wanted, pass == 0 ? share : total));
                system->m_RayBudget += granted;
                total = std::max(0, total - granted);
            }
        }
    }
    for (ParticleSystem* system : systems)
    {
        system->m_CollisionCountdown =
            system->m_CollisionCountdown == 0 ? system->m_CollisionInterval : system->m_CollisionCountdown - 1;
    }
}

void ParticleSystem::BeginUpdateAll()
{
    BeginUpdateAll(QueryPhysicsGravity());
}

void ParticleSystem::BeginUpdateAll(const Vector3f& physicsGravity)
{
    ParticleSystemManager& manager = GetParticleSystemManager();
    // A step that was never ended is finished before the next begins.
    SyncJobs();
    const float dt = FrameDeltaTime();
    if (dt < kManagerMinFrameDelta)
        return;
    dynamic_array<ParticleSystem*>& systems = manager.systems;
    for (size_t i = 0; i < systems.size();)
    {
        ParticleSystem& system = *systems[i];
        if (!system.IsActive())
        {
            // The former last system now sits in this slot.
            system.RemoveFromManager();
            continue;
        }
        system.m_State->useSubEmitterCommandBuffer = true;
        Update0(system, dt, false, physicsGravity);
        ++i;
    }

    manager.jobsInFlight = true;
    DistributeRayBudget();
    int collisionJobs = 0;
    for (const ParticleSystem* system : systems)
        collisionJobs += system->m_RayBudget >= 1 ? 1 : 0;
    const int mainJobs = static_cast<int>(systems.size()) - collisionJobs;
    JobScheduler* scheduler = HasJobScheduler() ? &GetJobScheduler() : nullptr;
    manager.collisionGroup = scheduler != nullptr ? scheduler->OpenGroup(collisionJobs) : -1;
    manager.mainGroup = scheduler != nullptr ? scheduler->OpenGroup(mainJobs) : -1;
    for (ParticleSystem* system : systems)
    {
        system->m_JobDeltaTime = dt;
        const JobGroupID group = system->m_RayBudget >= 1 ? manager.collisionGroup : manager.mainGroup;
        // Without a group the job runs here and now.
        if (group == -1 || !scheduler->QueueJob(group, &UpdateJob, system, nullptr))
            UpdateJob(system);
    }
    if (manager.collisionGroup != -1)
        scheduler->FinishGroup(manager.collisionGroup);
    manager.collisionGroup = -1;
}

void ParticleSystem::SyncJobs()
{
    ParticleSystemManager& manager = GetParticleSystemManager();
    if (!manager.jobsInFlight)
        return;
    if (manager.mainGroup != -1)
        GetJobScheduler().FinishGroup(manager.mainGroup);
    manager.mainGroup = -1;
    // Decided by the flag alone: the frame's delta time may have changed
    // since the jobs began, and every stepped system must end its step.
    const size_t stepped = manager.systems.size();
    for (size_t i = 0; i < stepped && i < manager.systems.size(); ++i)
        Update2(*manager.systems[i], false);
    manager.jobsInFlight = false;
}

void ParticleSystem::CollectCollisionMessages(dynamic_array<ParticleCollisionMessage>& messages)
{
    ParticleSystemParticles& particles = m_Particles;
    particles.currentCollisionBuffer = 1 - particles.currentCollisionBuffer;
    particles.collisionEvents[particles.currentCollisionBuffer].clear();
    const dynamic_array<ParticleCollisionEvent>& events = particles.collisionEvents[1 - particles.currentCollisionBuffer];
    int lastCollider = 0;
    for (const ParticleCollisionEvent& event : events)
    {
        if (event.colliderInstanceID == lastCollider)
            continue;
        lastCollider = event.colliderInstanceID;
        messages.push_back(ParticleCollisionMessage{GetInstanceID(), event.colliderInstanceID});
    }
}

namespace
{
GameObject* GameObjectOfSystem(int instanceID)
{
    Object* object = DerefInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(ParticleSystem)))
        return nullptr;
    return static_cast<ParticleSystem*>(object)->GetGameObjectPtr();
}
} // namespace

void ParticleSystem::SendCollisionMessage(const ParticleCollisionMessage& message)
{
    // Either side may have gone in an earlier handler, or in the first of these two.
    GameObject* own = GameObjectOfSystem(message.systemInstanceID);
    GameObject* other = GameObjectOfCollider(message.colliderInstanceID);
    if (other == nullptr || own == nullptr)
        return;
    MessageData toOwn = MessageData::FromPointer(ClassID(GameObject), other);
    own->SendEngineMessage(kOnParticleCollision, toOwn);
    own = GameObjectOfSystem(message.systemInstanceID);
    other = GameObjectOfCollider(message.colliderInstanceID);
    if (other == nullptr || own == nullptr)
        return;
    MessageData toOther = MessageData::FromPointer(ClassID(GameObject), own);
    other->SendEngineMessage(kOnParticleCollision, toOther);
}

void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    dynamic_array<ParticleSystem*>& systems = GetParticleSystemManager().systems;
    // Handlers may play, stop or destroy systems: the messages are collected
    // first, then sent, and the list is walked afresh afterwards.
    dynamic_array<ParticleCollisionMessage> messages(kMemTempAlloc);
    for (ParticleSystem* system : systems)
    {
        if (system->IsActive() && system->m_CollisionModule->GetEnabled() &&
            system->m_CollisionModule->GetSendsCollisionMessages())
            system->CollectCollisionMessages(messages);
    }
    for (const ParticleCollisionMessage& message : messages)
        SendCollisionMessage(message);
    for (size_t i = 0; i < systems.size();)
    {
        ParticleSystem& system = *systems[i];
        ParticleSystemState& state = *system.m_State;
        if (system.m_Particles.array_size() == 0 && state.playing && state.stopEmitting)
        {
            state.playing = false;
            system.RemoveFromManager();
            continue;
        }
        ++i;
    }
}

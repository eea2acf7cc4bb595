/*
 * Connects particles to the engine by registering two native classes and storing three callbacks
 * in shared hook tables. InitializeParticles fills the hooks; CleanupParticles sets the same three
 * back to null.
 */
#include "Runtime/particles/RegisterParticles.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/player/levels/LevelLoadHooks.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

namespace
{
void BeginParticleUpdate()
{
    ParticleSystem::BeginUpdateAll();
}

void EndParticleUpdate()
{
    ParticleSystem::EndUpdateAll();
}

// Runs both halves back to back, while the player loop gets them as separate hooks and can do
// other work in between.
void UpdateParticlesAfterLevelLoad()
{
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}
} // namespace

void InitializeParticles()
{
    AddModuleNativeClass(ClassID(ParticleSystem), &RegisterClass_ParticleSystem, &ParticleSystem::RegisterClassInfo);
    AddModuleNativeClass(ClassID(ParticleSystemRenderer), &RegisterClass_ParticleSystemRenderer,
                         &ParticleSystemRenderer::RegisterClassInfo);
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    subsystems.beginParticleUpdate = &BeginParticleUpdate;
    subsystems.endParticleUpdate = &EndParticleUpdate;
    GetLevelLoadHooks().updateParticles = &UpdateParticlesAfterLevelLoad;
}

void CleanupParticles()
{
    // Classes stay registered until the registry itself is freed.
    ParticleSystem::SyncJobs();
    // Comes after SyncJobs, so the jobs are dealt with while the hooks are still in place.
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    subsystems.beginParticleUpdate = nullptr;
    subsystems.endParticleUpdate = nullptr;
    GetLevelLoadHooks().updateParticles = nullptr;
}

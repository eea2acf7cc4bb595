#include "Runtime/particles/RegisterParticles.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/particles/legacy/EllipsoidParticleEmitter.h"
#include "Runtime/particles/legacy/MeshParticleEmitter.h"
#include "Runtime/particles/legacy/ParticleAnimator.h"
#include "Runtime/particles/legacy/ParticleRenderer.h"
#include "Runtime/particles/legacy/Pipeline.h"
#include "Runtime/particles/legacy/WorldParticleCollider.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/player/levels/LevelLoadHooks.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"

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

/// After a level load, before its first frame. The four legacy generators
/// are reseeded first, so a loaded level replays its numbers from this step
/// on (the level-loaded callbacks run only after this step).
void UpdateParticlesAfterLevelLoad()
{
    ReseedLegacyRandoms();
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
    const TimeManager* time = GetTimeManagerPtr();
    UpdateLegacyParticles(time != nullptr ? time->GetDeltaTime() : 0.0f);
}
} // namespace

void InitializeParticles()
{
    AddModuleNativeClass(ClassID(ParticleSystem), &RegisterClass_ParticleSystem, &ParticleSystem::RegisterClassInfo);
    AddModuleNativeClass(ClassID(ParticleSystemRenderer), &RegisterClass_ParticleSystemRenderer,
                         &ParticleSystemRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(ParticleEmitter), &RegisterClass_ParticleEmitter, &ParticleEmitter::RegisterClassInfo);
    AddModuleNativeClass(ClassID(EllipsoidParticleEmitter), &RegisterClass_EllipsoidParticleEmitter,
                         &EllipsoidParticleEmitter::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MeshParticleEmitter), &RegisterClass_MeshParticleEmitter,
                         &MeshParticleEmitter::RegisterClassInfo);
    AddModuleNativeClass(ClassID(ParticleAnimator), &RegisterClass_ParticleAnimator,
                         &ParticleAnimator::RegisterClassInfo);
    AddModuleNativeClass(ClassID(ParticleRenderer), &RegisterClass_ParticleRenderer,
                         &ParticleRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(WorldParticleCollider), &RegisterClass_WorldParticleCollider,
                         &WorldParticleCollider::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Pipeline), &RegisterClass_Pipeline, &Pipeline::RegisterClassInfo);
    ReseedLegacyRandoms();
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    subsystems.beginParticleUpdate = &BeginParticleUpdate;
    subsystems.endParticleUpdate = &EndParticleUpdate;
    subsystems.updateLegacyParticles = &UpdateLegacyParticles;
    LevelLoadHooks& levels = GetLevelLoadHooks();
    levels.updateParticles = &UpdateParticlesAfterLevelLoad;
    SetMeshFilterMeshFollower(&MeshParticleEmitter::FollowMeshFilter);
}

void CleanupParticles()
{
    // Classes stay registered until the registry itself is freed.
    ParticleSystem::SyncJobs();
    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    subsystems.beginParticleUpdate = nullptr;
    subsystems.endParticleUpdate = nullptr;
    subsystems.updateLegacyParticles = nullptr;
    LevelLoadHooks& levels = GetLevelLoadHooks();
    levels.updateParticles = nullptr;
    SetMeshFilterMeshFollower(nullptr);
    UnlinkAllLegacyEmitters();
}

#pragma once
// The frame's list of systems the pipeline steps, and the jobs of the frame.
// A system is removed by moving the last one into its slot: the pipeline's
// loops examine a slot again after a removal.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/threads/JobScheduler.h"

class ParticleSystem;

struct ParticleSystemManager
{
    ParticleSystemManager();

    dynamic_array<ParticleSystem*> systems;
    /// Set by BeginUpdateAll, cleared by the SyncJobs that finishes the jobs.
    bool jobsInFlight = false;
    /// The systems with a ray budget; finished inside BeginUpdateAll.
    JobGroupID collisionGroup = -1;
    /// Every other system; finished by SyncJobs.
    JobGroupID mainGroup = -1;
};

/// The one list; main thread.
ParticleSystemManager& GetParticleSystemManager();

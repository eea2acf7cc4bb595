#pragma once
// The particle bindings' entry in the engine's module list: the internal
// calls of the managed ParticleSystem and ParticleSystemRenderer go to the
// bridge's one registration path.

#include "Runtime/player/managers/InternalCallTable.h"

void InitializeParticleBindings();
void CleanupParticleBindings();

void RegisterParticleSystemInternalCalls(InternalCallRegistrar registrar);
void RegisterParticleSystemRendererInternalCalls(InternalCallRegistrar registrar);

#pragma once
// The particles module's entry in the engine's module list: the particle
// system and its renderer, and the particle steps of the player loop and of
// a level load.

void InitializeParticles();
void CleanupParticles();

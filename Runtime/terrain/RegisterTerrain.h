#pragma once
// The terrain module's registration in the module list: its classes. The
// terrain data class's initialisation installs the terrain manager.

void InitializeTerrain();
void CleanupTerrain();

#pragma once
// The internal calls of the managed VeltoEngine.Terrain component.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterTerrainInternalCalls(InternalCallRegistrar registrar);
/// Destroys the native instances scripts made and did not clean up (at exit).
void CleanupScriptTerrains();

#pragma once
// The internal calls of the managed VeltoEngine.TerrainData.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterTerrainDataInternalCalls(InternalCallRegistrar registrar);

#pragma once
// The internal calls of the managed VeltoEngine.LightProbeGroup. The player
// keeps no probe positions: reads give a new empty array, writes are ignored.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterLightProbeGroupInternalCalls(InternalCallRegistrar registrar);

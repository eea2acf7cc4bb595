#pragma once
// The internal calls of VeltoEngine.SystemInfo: the device, its system and
// its graphics capabilities.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterSystemInfoInternalCalls(InternalCallRegistrar registrar);

#pragma once
// The internal calls of the managed VeltoEngine.WindZone.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterWindZoneInternalCalls(InternalCallRegistrar registrar);

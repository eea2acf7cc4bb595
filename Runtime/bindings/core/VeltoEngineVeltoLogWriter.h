#pragma once
// The internal call of the managed VeltoEngine.VeltoLogWriter, through which
// the runtime console writes into the engine's console.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterVeltoLogWriterInternalCalls(InternalCallRegistrar registrar);

#pragma once
// The internal calls of VeltoEngine.Random over the process's script random
// generator.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterRandomInternalCalls(InternalCallRegistrar registrar);

#pragma once
// The internal call of VeltoEngineInternal.Reproduction, which only internal
// development builds carry out.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterReproductionInternalCalls(InternalCallRegistrar registrar);

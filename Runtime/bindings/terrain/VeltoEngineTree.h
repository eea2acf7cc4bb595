#pragma once
// The internal calls of the managed VeltoEngine.Tree.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterTreeInternalCalls(InternalCallRegistrar registrar);

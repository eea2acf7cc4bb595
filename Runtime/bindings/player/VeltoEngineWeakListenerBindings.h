#pragma once
// The internal call of the managed VeltoEngine.WeakListenerBindings: a set
// of methods invoked on one target.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterWeakListenerBindingsInternalCalls(InternalCallRegistrar registrar);

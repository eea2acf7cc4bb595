#pragma once
// The internal calls of VeltoEngine.Profiler. This build has no profiler:
// sampling does nothing and the switches stay off; the memory figures come
// from the memory manager.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterProfilerInternalCalls(InternalCallRegistrar registrar);

#pragma once
// The internal calls of the managed VeltoEngine.Caching: the download
// cache's figures, settings and per-download queries, over the caching
// manager and its current cache.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterCachingInternalCalls(InternalCallRegistrar registrar);

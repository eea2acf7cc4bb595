#pragma once
// The internal calls of VeltoEngine.AsyncOperation; the managed handle the
// engine gives scripts for one of its operations is the bridge's.

#include "Runtime/Mono/wrappers/ScriptingAsyncOperation.h"
#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAsyncOperationInternalCalls(InternalCallRegistrar registrar);

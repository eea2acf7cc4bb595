#pragma once
// The internal call of the managed VeltoEngine.Coroutine: its finalizer
// gives the engine record back. Finalizers run on the runtime's finalizer
// thread, so the release is queued for the main thread.

#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/player/managers/InternalCallTable.h"

void Coroutine_ReleaseCoroutine(ScriptingRaise& raise, void* record);

void RegisterCoroutineInternalCalls(InternalCallRegistrar registrar);

#pragma once
// The internal calls of VeltoEngine.AsyncOperation, and the managed handle
// the engine gives scripts for one of its operations.

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/player/managers/InternalCallTable.h"

class AsyncOperation;

/// A new managed AsyncOperation holding the operation; the caller's
/// reference becomes the managed object's, given back by its finalizer.
/// Null for a null operation (no reference is taken then); when no managed
/// object can be made the reference is released.
MonoObject* CreateScriptingAsyncOperation(AsyncOperation* operation);
/// The same with a managed class derived from AsyncOperation (the request
/// classes); a null class counts as missing.
MonoObject* CreateScriptingAsyncOperationOfClass(AsyncOperation* operation, MonoClass* klass);

/// The engine operation a managed AsyncOperation holds; null for none.
AsyncOperation* GetScriptingAsyncOperation(MonoObject* managed);

void RegisterAsyncOperationInternalCalls(InternalCallRegistrar registrar);

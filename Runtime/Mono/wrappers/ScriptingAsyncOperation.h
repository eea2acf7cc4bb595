#pragma once
// The managed handle the engine gives scripts for one of its operations: a
// VeltoEngine.AsyncOperation (or a class derived from it) whose m_Ptr holds
// the operation's reference.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <atomic>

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

/// The managed object's m_Ptr; null when its class has none. The finalizer
/// may run on the collector's thread while the main thread reads it, so
/// every access is atomic.
std::atomic<AsyncOperation*>* GetScriptingAsyncOperationField(MonoObject* managed);

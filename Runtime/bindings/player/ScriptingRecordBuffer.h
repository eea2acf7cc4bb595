#pragma once
// The engine's side of a managed RecordBuffer<T>: the managed code resizes
// the buffer to the result count and hands its backing array to an internal
// call, which copies the engine's records into it in place.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"

#include <cstddef>

/// Copies count records of recordSize bytes into the first elements of
/// items. The records must be plain values without managed references (the
/// copy bypasses the write barrier). Raises instead of copying when items is
/// null (NullReferenceException), is not an array of values of that size, or
/// is shorter than count (ArgumentException); false then.
bool CopyRecordsToScriptingArray(ScriptingRaise& raise, MonoArray* items, const void* records, std::size_t count,
                                 std::size_t recordSize);

#pragma once
// The direct way into a script method: the runtime's unmanaged thunk for the
// method, a plain native function, costs about half of mono_runtime_invoke,
// which looks the signature up and unpacks the argument block on every call.
// Only the shapes the engine calls every frame get one: instance methods of a
// class, with no parameter or one of a primitive or reference type, returning
// nothing or a reference. Every other method keeps the invoke.
//
// A thunk catches what the script throws into its exception slot, as the
// invoke does, so the caller logs it the same way.

#include "Runtime/Mono/invocation/ScriptingMethod.h"

/// What a thunk takes or gives back, as the native calling convention passes it.
enum ScriptingThunkValue : unsigned char
{
    kThunkValueNone = 0,
    kThunkValueInt,
    kThunkValueFloat,
    kThunkValueBoolean,
    kThunkValueReference,
};

/// Fills the record's thunk shape from its method's signature; the thunk
/// itself is made by the first GetScriptingMethodThunk.
void ResolveScriptingMethodThunk(ScriptingMethod& record, MonoMethodSignature* signature);

/// The record's thunk, made now on the first call for a thunk shape; null
/// for other shapes (and when the runtime gives none, which then leaves the
/// record to the invoke). Any thread.
void* GetScriptingMethodThunk(const ScriptingMethod& record);

/// Calls the record's thunk (the caller got it non-null): arguments[0] is
/// the argument as the invoke takes it (a pointer to the value, or the
/// reference). The result, or null when the script threw, with the
/// exception in *exceptionOut.
MonoObject* CallScriptingMethodThunk(const ScriptingMethod& record, MonoObject* object, void** arguments,
                                     MonoObject** exceptionOut);
